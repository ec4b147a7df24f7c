#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/MapAndBannerFixture.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;

// The board drawn with real GL on the interface fixture, over a language whose section 3 holds the
// prompt labels and whose section 5 names modifier c "N<c>" and describes its value v "D<c><v>".
// Letters are 4 units wide, digits 5 ('1' 3), '/' 4.
class ModifierBoardDrawTest : public MapAndBannerTest {
protected:
    // Language tables stay cached for the process: the board's texts come in a language of their own.
    static constexpr std::int32_t BoardLanguage = 6;

    void SetUp() override {
        MapAndBannerTest::SetUp();
        std::vector<testsupport::LanguageFileWriter::Entry> entries = {{3, 25, "GO"}, {3, 26, "BEST"}, {3, 27, "BACK"}};
        for (std::int32_t c = 0; c < 11; ++c) {
            entries.push_back({5, 4 * c + 60, "N" + std::to_string(c)});
            for (std::int32_t v = 0; v < 3; ++v) {
                entries.push_back({5, 4 * c + 61 + v, "D" + std::to_string(c) + std::to_string(v)});
            }
        }
        bundle_.Write(ContentNames::LanguageFilePath(BoardLanguage),
                      testsupport::LanguageFileWriter::FromEntries(6, entries).Build());
        TextTables::Instance().LoadLanguage(BoardLanguage);
        Ui().Shared.Panels = PanelMemory();
        UiManager::SetPanelSoundPlayer([](std::int32_t) {});
    }
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        MapAndBannerTest::TearDown();
    }

    static ModifierBoardGroup& Board() { return Ui().Board; }
    std::vector<QueuedQuad> Draw() {
        return Queued([](fw::QuadBatch& b) { Ui().DrawModifierBoard(b); });
    }
    // The text drawn on a row in a colour, left to right, and where it starts.
    static std::pair<std::string, float> TextOnRow(float y, fw::PackedColor colour) {
        std::vector<TextRun> runs;
        for (const TextRun& run : Glyphs()) {
            if (run.y == y && run.colour == colour) {
                runs.push_back(run);
            }
        }
        std::sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) { return a.x < b.x; });
        std::string text;
        for (const TextRun& run : runs) {
            text += run.text;
        }
        return {text, runs.empty() ? -1.0f : runs.front().x};
    }
    static std::vector<fw::IntRect> At(const std::vector<QueuedQuad>& quads, const fw::IntRect& source) {
        return Destinations(WithSource(quads, source));
    }
};

TEST_F(ModifierBoardDrawTest, EveryModifierAtItsHighestShowsSeventeenOverSeventeenAndEveryPipLit) {
    PlayerProfile& profile = PlayerProfile::Instance();
    for (std::int32_t slot = 0; slot < 11; ++slot) {
        while (profile.GetOptionSelection(slot) != (slot >= 1 && slot <= 6 ? 2 : 1)) {
            profile.CycleOptionSelection(slot);
        }
    }
    profile.BestOptionScore = 12;
    const std::vector<QueuedQuad> quads = Draw();

    // The score icon's left is 460: "17" from 452, "/" 2 further left, the sum 1 further left.
    EXPECT_EQ(TextOnRow(17.0f, Ui().Shared.HighlightColor), std::make_pair(std::string("17/17"), 437.0f));
    EXPECT_EQ(TextOnRow(32.0f, Ui().Shared.AlertColor), std::make_pair(std::string("BEST12"), 431.0f));
    EXPECT_EQ(At(quads, Board().ModifierPipRects[0]), (std::vector<fw::IntRect>{fw::IntRect(460, 34, 7, 6)}))
        << "the best row's icon is the only unlit pip piece";
    const std::size_t lit = At(quads, Board().ModifierPipRects[1]).size() + At(quads, Board().ModifierPipRects[2]).size();
    EXPECT_EQ(lit, 17u + 1u) << "seventeen lit pips and the score icon";
}

TEST_F(ModifierBoardDrawTest, NodesShowTheirStateAndTheCursorItsStep) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.OptionSelection0 = 0;
    profile.OptionSelection2 = 2;
    profile.OptionSelection6 = 1;
    Board().ModifierCursor = 2;
    Board().ModifierPrevCursor = 4;
    Board().ModifierAnimNode = 6;
    Board().ModifierOffFrame = 2;
    Board().ModifierCursorStep = 6;
    std::vector<QueuedQuad> quads = Draw();

    EXPECT_EQ(At(quads, Board().ModifierNodeRects[0]).size(), 11u);
    EXPECT_EQ(At(quads, Board().ModifierNodeRects[6]), (std::vector<fw::IntRect>{fw::IntRect(273, 107, 32, 32)}));
    EXPECT_TRUE(At(quads, Board().ModifierNodeRects[3]).empty());
    EXPECT_EQ(At(quads, Board().ModifierIconRects[2][1]).size(), 1u);
    EXPECT_EQ(At(quads, Board().ModifierIconRects[6][2]), (std::vector<fw::IntRect>{fw::IntRect(304, 124, 32, 32)}))
        << "the node switching off";
    EXPECT_EQ(At(quads, Board().ModifierIconRects[0][0]), (std::vector<fw::IntRect>{fw::IntRect(224, 35, 32, 32)}));
    // Node 0's pip sits high; node 2 at level 2 under the cursor lights both of its pips.
    const std::vector<fw::IntRect> selectedPips = At(quads, Board().ModifierPipRects[2]);
    EXPECT_EQ(selectedPips, (std::vector<fw::IntRect>{fw::IntRect(297, 131, 7, 6), fw::IntRect(297, 137, 7, 6)}));
    const std::vector<fw::IntRect> offPips = At(quads, Board().ModifierPipRects[0]);
    EXPECT_NE(std::find(offPips.begin(), offPips.end(), fw::IntRect(248, 38, 7, 6)), offPips.end());

    // The cursor's first step shows the fading frame on the node it left instead (the art's fading
    // frame is the cursor's first frame).
    Board().ModifierCursorStep = 3;
    quads = Draw();
    EXPECT_EQ(At(quads, Board().ModifierNodeRects[3]), (std::vector<fw::IntRect>{fw::IntRect(242, 91, 32, 32)}));
    for (const std::size_t step : {5u, 6u}) {
        EXPECT_TRUE(At(quads, Board().ModifierNodeRects[step]).empty()) << step;
    }
}

// The selected modifier's plate settles with the cursor animation; its name shows from step 4 and
// its description from step 5.
TEST_F(ModifierBoardDrawTest, ThePlateBadgeAndTextsFollowTheCursorStep) {
    Board().ModifierCursor = 3;
    PlayerProfile::Instance().OptionSelection3 = 1;
    struct Case {
        std::int32_t step;
        fw::IntRect plate;
        std::size_t portrait;
        bool badge;
        bool name;
        bool description;
    };
    // "N3" is 9 units wide: the plate is 30 wide at rest.
    const Case cases[] = {
        {3, fw::IntRect(52, 208, 31, 13), 1, false, false, false},
        {4, fw::IntRect(52, 206, 31, 17), 2, true, true, false},
        {5, fw::IntRect(52, 207, 30, 15), 3, true, true, true},
        {6, fw::IntRect(52, 207, 30, 15), 3, true, true, true},
    };
    const fw::IntRect pixel = Board().PanelPlatePixelRect;
    for (const Case& c : cases) {
        Board().ModifierCursorStep = c.step;
        const std::vector<QueuedQuad> quads = Draw();
        const std::vector<QueuedQuad> plate = WithSource(quads, pixel);
        ASSERT_EQ(plate.size(), 3u) << c.step;
        EXPECT_EQ(plate[0].Destination(), c.plate) << c.step;
        EXPECT_EQ(plate[0].Colour, Board().PanelPlateColor);
        const std::int32_t right = c.plate.X + c.plate.Width - 1;
        EXPECT_EQ(plate[1].Destination(), fw::IntRect(right, c.plate.Y, 1, 1)) << c.step;
        EXPECT_EQ(plate[2].Destination(), fw::IntRect(right, c.plate.Y + c.plate.Height - 1, 1, 1)) << c.step;
        EXPECT_EQ(plate[2].Colour, Board().PanelShadeColor);
        EXPECT_EQ(At(quads, Board().ModifierPortraitRects[c.portrait]),
                  (std::vector<fw::IntRect>{fw::IntRect(7, 182, 64, 64)}))
            << c.step;
        EXPECT_EQ(At(quads, Board().ModifierLevelRects[3][1]).size(), c.badge ? 1u : 0u) << c.step;
        const fw::PackedColor dark = SpriteAtlasCatalog::Instance().GetDarkColour();
        EXPECT_EQ(TextOnRow(207.0f, dark), std::make_pair(std::string(c.name ? "N3" : ""), c.name ? 68.0f : -1.0f))
            << c.step;
        EXPECT_EQ(TextOnRow(225.0f, Board().PanelPlateColor),
                  std::make_pair(std::string(c.description ? "D31" : ""), c.description ? 64.0f : -1.0f))
            << c.step;
    }

    // The switch-on's first frame lights the plate and portrait white and hides the badge; the
    // switch rises over the node it turned on.
    Board().ModifierOnFrame = 0;
    Board().ModifierAnimNode = 7;
    const std::vector<QueuedQuad> quads = Draw();
    EXPECT_EQ(WithSource(quads, pixel)[0].Colour, fw::PackedColor::White);
    EXPECT_EQ(WithSource(quads, Board().ModifierPortraitRects[3])[0].Colour, fw::PackedColor::White);
    EXPECT_TRUE(At(quads, Board().ModifierLevelRects[3][1]).empty());
    EXPECT_EQ(At(quads, Board().SwitchOnFrames[0]), (std::vector<fw::IntRect>{fw::IntRect(257, 93, 64, 128)}));
}

// Touch play: a click switches only over the activate prompt the last draw found the pointer on, and
// closes over the close prompt; while the cooldown runs the activate prompt is hidden and not hovered.
TEST_F(ModifierBoardDrawTest, TheDrawFindsThePointerOnThePromptsThatTheStepActsOn) {
    testsupport::FakeInputDevice& device = [] () -> testsupport::FakeInputDevice& {
        auto pointer = std::make_unique<FakeInputDevice>(true, InputDeviceInterface::KindPad);
        FakeInputDevice& kept = *pointer;
        InputBindings::Instance().SetActiveDevice(std::move(pointer));
        return kept;
    }();
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.OptionSelection5 = 0;
    Board().ModifierCursor = 5;
    UiManager& ui = Ui();
    const auto step = [&ui](bool click) { return ui.UpdateModifierBoard(false, false, false, false, false, click, click, 1.0f / 60.0f); };

    device.pointer = fw::IntPoint2(300, 250);
    Draw();
    EXPECT_FALSE(ui.Shared.Panels.PanelActivateHovered);
    EXPECT_FALSE(step(true));
    step(false);
    EXPECT_EQ(profile.OptionSelection5, 0) << "a click beside the prompt";

    device.pointer = fw::IntPoint2(466, 208);
    Draw();
    EXPECT_TRUE(ui.Shared.Panels.PanelActivateHovered);
    EXPECT_FALSE(ui.Shared.Panels.PanelCloseHovered);
    EXPECT_FALSE(step(true));
    step(false);
    EXPECT_EQ(profile.OptionSelection5, 1);
    Draw();
    EXPECT_FALSE(ui.Shared.Panels.PanelActivateHovered) << "the prompt hides during the cooldown";

    device.pointer = fw::IntPoint2(18, 34);
    Draw();
    EXPECT_TRUE(ui.Shared.Panels.PanelCloseHovered);
    EXPECT_TRUE(step(true));
    EXPECT_EQ(profile.OptionSelection5, 1);
}

// No node selected, then nothing loaded (no sheets, no fonts): the draw queues nothing,
// fails nowhere and leaves no prompt hovered.
TEST_F(ModifierBoardDrawTest, WithNothingLoadedTheBoardDrawsWithoutFault) {
    Board().ModifierCursor = -1;
    Ui().Shared.Panels.PanelActivateHovered = true;
    std::vector<QueuedQuad> quads = Draw();
    EXPECT_TRUE(WithSource(quads, Board().PanelPlatePixelRect).empty()) << "no modifier, no plate";
    EXPECT_FALSE(Ui().Shared.Panels.PanelActivateHovered);

    SpriteAtlasCatalog::Instance().UnloadContent(true);
    Board().ModifierCursor = 10;
    EXPECT_NO_THROW(quads = Draw());
    EXPECT_TRUE(quads.empty());
    EXPECT_FALSE(Ui().Shared.Panels.PanelCloseHovered);
    EXPECT_FALSE(Ui().Shared.Panels.PanelActivateHovered);
}

}  // namespace
}  // namespace game::interfacetest
