#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/menus/OptionsScreen.h"
#include "tests/game/interface/InterfaceDrawFixture.h"

namespace game::interfacetest {
namespace {

using fw::IntPoint2;
using fw::IntRect;
using fw::PackedColor;
using testsupport::QueuedQuad;

const PackedColor Accent = PackedColor::FromRgbaBytes(255, 173, 59, 255);
const PackedColor Shade = PackedColor::FromRgbaBytes(31, 24, 51, 255);
const PackedColor Warning = PackedColor::FromRgbaBytes(201, 48, 56, 255);
const IntRect Divider(1121, 65, 102, 2);
const IntRect BoxTexel(1122, 69, 1, 1);
// Language 0's labels of entries 0-4 (label indexes 5, 2, 6, 7 and 13).
const IntRect ResumeLabel(624, 1024, 55, 11);
const IntRect OptionsLabel(272, 1024, 67, 11);
const IntRect RestartLabel(752, 1024, 59, 11);
const IntRect RestartAltLabel(896, 1024, 144, 11);
const IntRect QuitLabel(0, 1792, 105, 11);

struct DrawnImage {
    IntRect destination;
    IntRect source;
    PackedColor colour;
};

// The pause menu on level 2 of a run (restart entry offered), drawn on the real device into the
// interface layer from the test bundle's sheets; a pad is the active device unless a test says
// otherwise, and the menu's sounds are recorded.
class PauseMenuDrawTest : public InterfaceDrawTest {
protected:
    void SetUp() override {
        InterfaceDrawTest::SetUp();
        GameSettings::Instance().SetLanguage(0);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = 2;
        profile.ReturningFlag = true;
        profile.Health = 3;
        profile.MaxHealth = 6;
        UsePointerPad(std::nullopt);
        Floor& floor = Floor::Instance();
        floor.SetPlayer(nullptr);
        floor.rooms.reset();
        floor.pauseOpen = true;
        floor.pauseNoticeShown = floor.pauseConfirmShown = floor.pauseConfirmYes = false;
        floor.pauseCursor = 0;
        floor.pauseBlinkFrame = 0;
        floor.lastPointerPosition.reset();
        Floor::SetMenuSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        Floor::SetMenuSoundPlayer(nullptr);
        Floor::Instance().lastPointerPosition.reset();
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }

    // A pad in use whose device also reports a pointer (none: no pointer).
    void UsePointerPad(std::optional<IntPoint2> pointer) {
        auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
        device->pointer = pointer;
        InputBindings::Instance().SetActiveDevice(std::move(device));
    }

    // The images drawn from the pause menu's sheet (3, 2), in order.
    std::vector<DrawnImage> MenuImages() {
        const auto menuSheet = SpriteAtlasCatalog::Instance().GetTexture(2, 3).get();
        quads = Queued([](fw::QuadBatch& b) { Floor::Instance().DrawPauseMenu(b); });
        std::vector<DrawnImage> images;
        for (const QueuedQuad& quad : quads) {
            if (quad.Texture == menuSheet) {
                images.push_back({quad.Destination(), quad.Source(), quad.Colour});
            }
        }
        return images;
    }

    static void ExpectImages(const std::vector<DrawnImage>& images, const std::vector<DrawnImage>& expected) {
        ASSERT_EQ(images.size(), expected.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(images[i].destination, expected[i].destination);
            EXPECT_EQ(images[i].source, expected[i].source);
            EXPECT_EQ(images[i].colour, expected[i].colour);
        }
    }

    std::vector<QueuedQuad> quads;
    std::vector<std::int32_t> sounds;
};

TEST_F(PauseMenuDrawTest, TheEntryListStandsCentredUnderTheDimWithTheSelectedEntryOnItsBox) {
    Floor::Instance().pauseCursor = 1;
    const std::vector<DrawnImage> images = MenuImages();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Destination(), IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[0].Source(), IntRect(1957, 100, 1, 1));
    EXPECT_EQ(quads[0].Colour, Shade * 0.85f);
    // Rows 19 apart from (270 - 95) / 2; the divider follows the last restart entry, the quit entry 9
    // below it; each label is centred at its natural size.
    ExpectImages(images, {
                             {IntRect(212, 87, 55, 11), ResumeLabel, Accent},
                             {IntRect(204, 104, 71, 15), BoxTexel, PackedColor::White},
                             {IntRect(206, 106, 67, 11), OptionsLabel, Shade},
                             {IntRect(210, 125, 59, 11), RestartLabel, Accent},
                             {IntRect(168, 144, 144, 11), RestartAltLabel, Accent},
                             {IntRect(189, 163, 102, 2), Divider, Warning},
                             {IntRect(187, 173, 105, 11), QuitLabel, Accent},
                         });
    // The quit entry warns that the fight in progress is lost: to its right, 4 above its top.
    const auto glyphs = Glyphs();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs[0].x, 187.0f + 105.0f + 4.0f);
    EXPECT_FLOAT_EQ(glyphs[0].y, 169.0f);
    EXPECT_EQ(glyphs[0].colour, Warning);
}

TEST_F(PauseMenuDrawTest, TheBaseLevelListDropsTheRestartEntriesAndTouchPlayDrawsLarger) {
    PlayerProfile::Instance().GameMode = 1;
    Floor::Instance().pauseCursor = 0;
    Floor::Instance().pauseBlinkFrame = 1;
    ExpectImages(MenuImages(), {
                                   {IntRect(212, 97, 55, 11), ResumeLabel, PackedColor::White},
                                   {IntRect(206, 116, 67, 11), OptionsLabel, Accent},
                                   {IntRect(189, 135, 102, 2), Divider, Warning},
                                   {IntRect(187, 145, 105, 11), QuitLabel, Accent},
                               });
    EXPECT_TRUE(Glyphs().empty()) << "no warning and no counters on the base level";

    UseTouch();
    PlayerProfile::Instance().GameMode = 1;
    // Rows 29 apart from (270 - 80) / 2, labels one and a half times their size.
    ExpectImages(MenuImages(), {
                                   {IntRect(199, 95, 82, 16), ResumeLabel, PackedColor::White},
                                   {IntRect(190, 124, 100, 16), OptionsLabel, Accent},
                                   {IntRect(163, 153, 153, 3), Divider, Warning},
                                   {IntRect(161, 173, 157, 16), QuitLabel, Accent},
                               });
}

TEST_F(PauseMenuDrawTest, APointerSelectsTheEntryItMovesOntoButAStillPointerLeavesTheKeysAlone) {
    Floor& floor = Floor::Instance();
    UsePointerPad(IntPoint2(215, 127));  // inside the first restart entry's box
    MenuImages();
    EXPECT_EQ(floor.pauseCursor, 2);
    EXPECT_EQ(floor.lastPointerPosition, IntPoint2(215, 127));

    floor.pauseCursor = 0;  // the keys move on; the pointer stays where it was
    MenuImages();
    EXPECT_EQ(floor.pauseCursor, 0);

    UsePointerPad(IntPoint2(240, 164));  // on the divider
    MenuImages();
    EXPECT_EQ(floor.pauseCursor, 0);

    UsePointerPad(IntPoint2(190, 172));  // the quit entry's box reaches 2 above its top
    MenuImages();
    EXPECT_EQ(floor.pauseCursor, 4);
    EXPECT_TRUE(sounds.empty()) << "the update sounds the cursor change";
}

TEST_F(PauseMenuDrawTest, ThePromptShowsTheEntryAndItsChoicesAndThePointerPicksOne) {
    Floor& floor = Floor::Instance();
    floor.pauseCursor = 2;
    floor.pauseConfirmShown = true;
    floor.pauseBlinkFrame = 2;
    ExpectImages(MenuImages(), {{IntRect(210, 96, 59, 11), RestartLabel, Accent}});
    // Every text is the tables' placeholder "???", 12 units wide and 10 high: the question centred 19
    // below the title, no on the right 15 past the centre and chosen, the note at the bottom.
    const auto glyphs = Glyphs();
    const auto runAt = [&](float y) {
        std::vector<TextRun> runs;
        std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(runs),
                     [&](const TextRun& r) { return r.y == y; });
        return runs;
    };
    const auto question = runAt(115.0f);
    ASSERT_EQ(question.size(), 3u);
    EXPECT_FLOAT_EQ(question[0].x, 234.0f);
    EXPECT_EQ(question[0].colour, Accent);
    const auto choices = runAt(134.0f);
    ASSERT_EQ(choices.size(), 6u);
    EXPECT_FLOAT_EQ(choices[0].x, 219.0f);
    EXPECT_EQ(choices[0].colour, Accent);
    EXPECT_FLOAT_EQ(choices[3].x, 249.0f);
    EXPECT_EQ(choices[3].colour, Shade) << "the chosen one in the dark colour on its white box";
    const auto note = runAt(196.0f);
    ASSERT_EQ(note.size(), 3u);
    EXPECT_EQ(note[0].colour, Warning);
    const auto chosenBox = std::count_if(quads.begin(), quads.end(), [](const QueuedQuad& q) {
        return q.Colour == PackedColor::White && q.Source() == IntRect(1957, 100, 1, 1);
    });
    EXPECT_EQ(chosenBox, 1);

    UsePointerPad(IntPoint2(220, 136));  // over yes
    MenuImages();
    EXPECT_TRUE(floor.pauseConfirmYes);
    floor.pauseConfirmYes = false;  // the keys move on; the pointer stays where it was
    MenuImages();
    EXPECT_FALSE(floor.pauseConfirmYes);
    floor.pauseConfirmYes = true;
    UsePointerPad(IntPoint2(256, 134));  // over no
    MenuImages();
    EXPECT_FALSE(floor.pauseConfirmYes);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{24, 24}));
}

// The hit areas the menu answers are where its draw takes the pointer, for every list the levels and
// the input in use lay out: a pointer at an area's middle selects that entry or choice.
TEST_F(PauseMenuDrawTest, ItsHitAreasAreWhereTheDrawTakesThePointer) {
    struct Case {
        const char* name;
        bool touch;
        std::int32_t level;
        bool returning;
        std::vector<std::int32_t> shown;
    };
    const std::vector<Case> cases = {
        {"pad, level 2, both restarts", false, 2, true, {0, 1, 2, 3, 4}},
        {"pad, base level", false, 1, true, {0, 1, 4}},
        {"touch, level 2, one restart", true, 2, false, {0, 1, 2, 4}},
        {"touch, base level", true, 1, false, {0, 1, 4}},
    };
    Floor& floor = Floor::Instance();
    const auto usePointer = [](bool touch, IntPoint2 point) {
        auto device = std::make_unique<testsupport::FakeInputDevice>(touch, InputDeviceInterface::KindPad);
        device->pointer = point;
        InputBindings::Instance().SetActiveDevice(std::move(device));
    };
    const auto middle = [](const IntRect& r) { return IntPoint2(r.X + r.Width / 2, r.Y + r.Height / 2); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfile::Instance().GameMode = c.level;
        PlayerProfile::Instance().ReturningFlag = c.returning;
        floor.pauseConfirmShown = false;
        for (std::int32_t entry = 0; entry <= 4; ++entry) {
            SCOPED_TRACE(entry);
            usePointer(c.touch, IntPoint2(0, 0));
            const std::optional<IntRect> area = floor.PauseEntryHitArea(entry);
            const bool shown = std::find(c.shown.begin(), c.shown.end(), entry) != c.shown.end();
            ASSERT_EQ(area.has_value(), shown);
            if (!shown) {
                continue;
            }
            floor.pauseCursor = entry == 0 ? 1 : 0;
            usePointer(c.touch, middle(*area));
            MenuImages();
            EXPECT_EQ(floor.pauseCursor, entry);
        }
        floor.pauseCursor = 4;
        floor.pauseConfirmShown = true;
        for (const bool yes : {true, false}) {
            usePointer(c.touch, IntPoint2(0, 0));
            const std::optional<IntRect> area = floor.PauseChoiceHitArea(yes);
            ASSERT_TRUE(area.has_value());
            floor.pauseConfirmYes = !yes;
            usePointer(c.touch, middle(*area));
            MenuImages();
            EXPECT_EQ(floor.pauseConfirmYes, yes) << (yes ? "yes" : "no");
        }
    }
    floor.pauseConfirmShown = false;
}

TEST_F(PauseMenuDrawTest, TheNoticeShowsItsPanelAndTheAcceptPrompt) {
    Floor::Instance().pauseNoticeShown = true;
    const std::vector<DrawnImage> images = MenuImages();
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].destination, IntRect(70, 70, 339, 129));
    EXPECT_EQ(images[0].source, IntRect(487, 657, 339, 129));
    EXPECT_EQ(images[0].colour, PackedColor::White);
    // The prompt's frame ends at the panel's right edge, 2 below its bottom.
    const auto right = std::max_element(images.begin() + 1, images.end(), [](const DrawnImage& a, const DrawnImage& b) {
        return a.destination.X + a.destination.Width < b.destination.X + b.destination.Width;
    });
    ASSERT_NE(right, images.end());
    EXPECT_EQ(right->destination.X + right->destination.Width, 409);
    EXPECT_EQ(right->destination.Y, 201);
}

}  // namespace
}  // namespace game::interfacetest
