/*
 * Checks the screen that shows what a run unlocked, along with its pages of bonuses, by entering
 * it with a prepared profile and inspecting the quads, texts and sounds it produces. Entering
 * picks a database record, a figure or nothing from the unlock's kind, its index and the run mode.
 * Updating then works out the scroll limit and advances the figure, while drawing finds the button
 * under the pointer. Hover tests therefore draw before they update, and scroll tests update before
 * they scroll. A derived fixture fills the two template databases for the tests that need real
 * records.
 */
#include "game/menus/AnimatedPanelScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/core/ScreenTransition.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "tests/game/menus/ScreenDrawFixture.h"

namespace game {
namespace {

using testsupport::FakeInputDevice;
using testsupport::QueuedQuad;

class AnimatedPanelScreenTest : public screentest::ScreenDrawTest {
protected:
    void SetUp() override {
        ScreenDrawTest::SetUp();
        screen.SetSounds(Recorder());
    }

    // Enters for a run that unlocked (kind, index) in the run mode.
    void EnterFor(std::int32_t kind, std::int32_t index, std::int32_t runMode) {
        PlayerProfile& profile = PlayerProfile::Instance();
        // The unlock and the run mode have to be in the profile before Enter, which chooses the
        // showcase from them.
        profile.PanelSequence = {kind, index};
        profile.GameMode = runMode;
        screen.Enter();
    }
    // A pad device whose pointer rests at (x, y).
    FakeInputDevice& PointerAt(std::int32_t x, std::int32_t y) {
        auto device = std::make_unique<FakeInputDevice>(false, InputDeviceInterface::KindPad);
        // The reference is taken before the move empties device. It stays usable while this device
        // is the active one, which lets a test move the pointer between draws.
        FakeInputDevice& fake = *device;
        fake.pointer = fw::IntPoint2(x, y);
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return fake;
    }
    // Besides collecting the quads, drawing sets HoverTarget from the pointer, so a call whose
    // result is ignored still matters.
    std::vector<QueuedQuad> Drawn() {
        return Queued([&](fw::QuadBatch& b) { screen.Draw(b); });
    }

    AnimatedPanelScreen screen;
};

TEST_F(AnimatedPanelScreenTest, EnteringPlaysItsSoundAndStartsOnTheFirstPage) {
    // Values left over from an earlier visit, which Enter has to clear.
    screen.Page = 2;
    screen.ScrollLine = 4;
    EnterFor(0, 0, 1);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{90}));
    EXPECT_EQ(screen.Page, 0);
    EXPECT_EQ(screen.ScrollLine, 0);
    EXPECT_EQ(screen.ShowcaseRecord, nullptr);
    EXPECT_EQ(screen.ShowcaseMode, 0);
}

// There are three pages, 0 to 2: going back from 0 gives 2, and going on from 2 gives 0. Enter is
// not called, so its own sound is not in the list.
TEST_F(AnimatedPanelScreenTest, PagesWrapBothWaysAndEveryChangeSounds) {
    screen.SelectPrevious();
    EXPECT_EQ(screen.Page, 2);
    screen.SelectNext();
    EXPECT_EQ(screen.Page, 0);
    screen.SelectNext();
    EXPECT_EQ(screen.Page, 1);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{24, 24, 24}));
}

// For kind 5 the run mode picks the figure, and in mode 3 the index decides further: 13 and 16
// give figure 2, 18 gives figure 3, and 17 between them gives none. Modes 2 and 9 have no figure,
// even with an index that works in mode 3.
TEST_F(AnimatedPanelScreenTest, TheFigureFollowsTheRunModeAndTheUnlockIndex) {
    struct Case {
        std::int32_t runMode;
        std::int32_t index;
        std::int32_t figure;
    };
    for (const Case& c : {Case{0, 5, 1}, Case{3, 13, 2}, Case{3, 16, 2}, Case{3, 17, 0}, Case{3, 18, 3},
                          Case{7, 0, 4}, Case{2, 13, 0}, Case{9, 0, 0}}) {
        // Puts both values into one number for the failure message: 313 is run mode 3 with index
        // 13.
        SCOPED_TRACE(c.runMode * 100 + c.index);
        EnterFor(5, c.index, c.runMode);
        EXPECT_EQ(screen.ShowcaseMode, c.figure);
        EXPECT_EQ(screen.ShowcaseRecord, nullptr);
    }
    // The loop ended in a mode without a figure, so the screen is entered again for figure 1.
    EnterFor(5, 0, 0);
    EXPECT_EQ(screen.GetShowcaseTexts(), std::make_pair(std::string("Fig"), LongText(60)));
    const std::vector<QueuedQuad> quads = Drawn();
    const fw::IntRect first = screen.FigureFrames[1][0];
    const std::vector<QueuedQuad> figure = WithSource(quads, first);
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0].Texture, SpriteAtlasCatalog::Instance().GetTexture(0, 0).get());
    // The frame of run mode 0 ends at x 156 with its top at 104; figure 1 sits 37 lower.
    const fw::IntRect frame = SpriteAtlasCatalog::Instance().GetShowcaseFrameRects()[0];
    // The x position is found from the right edge: the frame ends at 156, so its own width is
    // taken off. The figure shares that left edge but keeps the size of its own image.
    EXPECT_EQ(figure[0].Destination(), fw::IntRect(156 - frame.Width, 104 + 37, first.Width, first.Height));
    // 0.08 s is enough for one step of the figure's animation, so the next draw uses its second
    // image.
    screen.Update(false, 0.08f);
    EXPECT_EQ(screen.FigureFrame, 1);
    EXPECT_EQ(WithSource(Drawn(), screen.FigureFrames[1][1]).size(), 1u);
}

TEST_F(AnimatedPanelScreenTest, NothingUnlockedLeavesTheShowcaseEmpty) {
    const auto placeholder = std::make_pair(std::string(TextTables::PlaceholderText),
                                            std::string(TextTables::PlaceholderText));
    // Kind 0, and indexes past the (empty) databases.
    for (const auto& [kind, index] : {std::pair{0, 0}, std::pair{4, 999}, std::pair{2, 0}, std::pair{1, -1}}) {
        SCOPED_TRACE(kind);
        // Run mode 0 would show figure 1 for kind 5, so these cases also prove that the mode alone
        // does not bring up a figure. A negative index is treated like one past the end.
        EnterFor(kind, index, 0);
        EXPECT_EQ(screen.ShowcaseRecord, nullptr);
        EXPECT_EQ(screen.ShowcaseMode, 0);
        EXPECT_EQ(screen.GetShowcaseTexts(), placeholder);
        const std::vector<QueuedQuad> quads = Drawn();
        for (const fw::IntRect& frame : SpriteAtlasCatalog::Instance().GetShowcaseFrameRects()) {
            EXPECT_TRUE(WithSource(quads, frame).empty());
        }
        EXPECT_EQ(DrawnText().find("Prize"), std::string::npos);
    }
}

TEST_F(AnimatedPanelScreenTest, ALongDescriptionScrollsTwoLinesAPressUpToItsLimit) {
    EnterFor(5, 0, 0);
    screen.Update(false, 0.0f);
    // 60 words of 16 units: 8 to a 159-unit line, 8 lines of 10 units, two of them visible.
    ASSERT_EQ(screen.ScrollLimit, 6);
    // Drops the sound of entering, so that the count below covers the scroll presses alone.
    sounds.clear();
    for (const std::int32_t expected : {2, 4, 6, 6}) {
        screen.ScrollDown();
        EXPECT_EQ(screen.ScrollLine, expected);
    }
    for (const std::int32_t expected : {4, 2, 0, 0}) {
        screen.ScrollUp();
        EXPECT_EQ(screen.ScrollLine, expected);
    }
    // Three presses move on the way down and three on the way up. The fourth press each way meets
    // the limit or the top and stays silent.
    EXPECT_EQ(sounds, (std::vector<std::int32_t>(6, 24))) << "no sound where nothing moves";
    // Set by hand, with no Update afterwards, because Update would work the limit out again from
    // the text. The line is compared with the limit before two is added: 4 is below 5, so the
    // press goes through and ends at 6.
    screen.ScrollLimit = 5;
    screen.ScrollLine = 4;
    screen.ScrollDown();
    EXPECT_EQ(screen.ScrollLine, 6) << "an odd limit is passed by one";
}

TEST_F(AnimatedPanelScreenTest, AShortDescriptionNeverScrolls) {
    EnterFor(5, 13, 3);
    ASSERT_EQ(screen.GetShowcaseTexts().second, "Short");
    // Scroll values as a long text would leave them. Update has to reset the line as well as the
    // limit, or the short text would be drawn scrolled out of place.
    screen.ScrollLine = 4;
    screen.ScrollLimit = 6;
    screen.Update(false, 0.0f);
    EXPECT_EQ(screen.ScrollLimit, 0);
    EXPECT_EQ(screen.ScrollLine, 0);
    screen.ScrollDown();
    EXPECT_EQ(screen.ScrollLine, 0);
    const std::vector<QueuedQuad> quads = Drawn();
    EXPECT_TRUE(WithSource(quads, screen.ScrollBarRects[1]).empty()) << "no scroll bar";
}

TEST_F(AnimatedPanelScreenTest, OnlyAMoveFromEmptySpaceOntoAButtonSounds) {
    FakeInputDevice& device = PointerAt(134, 70);
    struct Move {
        fw::IntPoint2 pointer;
        // 0 stands for empty space. The sound needs a change from 0 to a button, so going from
        // target 1 straight to target 2 is silent, and so is leaving a button.
        std::int32_t target;
        bool sound;
    };
    // The left arrow's area, then the right arrow's without empty space between, then nothing, then
    // the continue prompt.
    const std::vector<Move> moves = {{{134, 70}, 1, true},  {{130, 40}, 1, false}, {{350, 95}, 2, false},
                                     {{240, 10}, 0, false}, {{346, 60}, 2, true}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        device.pointer = moves[i].pointer;
        sounds.clear();
        // The draw finds the target and the following Update compares it with the one before.
        // Without the draw, Update would still see the old target.
        Drawn();
        EXPECT_EQ(screen.HoverTarget, moves[i].target);
        screen.Update(false, 0.0f);
        EXPECT_EQ(sounds, moves[i].sound ? std::vector<std::int32_t>{24} : std::vector<std::int32_t>{});
    }
}

// The first index of ArrowRects is the side and the second the state, with 1 for lit. One draw is
// enough, as the hover is found before the arrow's image is chosen.
TEST_F(AnimatedPanelScreenTest, ThePointerOverAnArrowShowsItsLitImage) {
    PointerAt(344, 70);
    const std::vector<QueuedQuad> quads = Drawn();
    EXPECT_EQ(WithSource(quads, screen.ArrowRects[0][0]).size(), 1u);
    const std::vector<QueuedQuad> lit = WithSource(quads, screen.ArrowRects[1][1]);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].Destination(), fw::IntRect(342, 65, 6, 11));
}

TEST_F(AnimatedPanelScreenTest, ContinuingClosesTheScreenOnceAndPointerPressesActOnTheHoveredButton) {
    ScreenTransition& transition = ScreenTransition::Instance();
    screen.Confirm(true);
    EXPECT_TRUE(transition.IsClear()) << "a pointer press over nothing does nothing";
    // The target stays set for the rest of the test. The last pointer press would turn to page 2
    // if the running transition did not block it.
    screen.HoverTarget = AnimatedPanelScreen::NextPageTarget;
    screen.Confirm(true);
    EXPECT_EQ(screen.Page, 1);
    sounds.clear();
    // Without a pointer press the confirm closes the screen whatever is hovered, so the page does
    // not change here.
    screen.Confirm(false);
    EXPECT_EQ(transition.State(), 2) << "the closing transition";
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{29}));
    screen.Confirm(false);
    screen.Confirm(true);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{29})) << "nothing while the transition runs";
    EXPECT_EQ(screen.Page, 1);
}

TEST_F(AnimatedPanelScreenTest, TheUpgradeRowIsCentredInAcquisitionOrderAndAbsentWithoutUpgrades) {
    const FrameStrip& icons = SpriteAtlasCatalog::Instance().GetRunFlagIcons();
    // Picks out the icons by their row's y position and their texture together, since either one
    // alone could match other parts of the screen.
    const auto rowQuads = [&](const std::vector<QueuedQuad>& quads) {
        std::vector<QueuedQuad> row;
        for (const QueuedQuad& quad : quads) {
            if (quad.Destination().Y == 181 && quad.Texture == SpriteAtlasCatalog::Instance().GetTexture(3, 3).get()) {
                row.push_back(quad);
            }
        }
        return row;
    };
    EXPECT_TRUE(rowQuads(Drawn()).empty());
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.RunFlags = (std::uint64_t{1} << 2) | (std::uint64_t{1} << 5);
    // These values give the order in the row: flag 5 has 0 and comes first, although its bit is
    // the higher one. Ordering by bit would put flag 2 first and fail the check below.
    profile.RunFlagLevels[5] = 0;
    profile.RunFlagLevels[2] = 1;
    const std::vector<QueuedQuad> row = rowQuads(Drawn());
    ASSERT_EQ(row.size(), 2u);
    // Two icons of 16 with 3 after each: the row starts at (480 - 38) / 2.
    for (const QueuedQuad& quad : row) {
        // Each icon takes 16 + 3 = 19 units, so the row is 38 wide, starts at 221 and has its
        // second icon at 240. The gap after the last icon counts towards the width.
        EXPECT_EQ(quad.Destination().X, quad.Source() == icons[5] ? 221 : 240);
    }
}

TEST_F(AnimatedPanelScreenTest, TheBonusPagesShowTheRunsStatLevelsAsPercentages) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Stats 2 and 5 get the same level so that their different worth shows: 3 levels of 5 make
    // +15%, and 3 levels of 7 make -21%. On the last page, 2 levels of stat 1 make -10%.
    profile.StatLevel2 = 3;
    profile.StatLevel5 = 3;
    profile.StatLevel1 = 2;
    screen.Page = 1;
    Drawn();
    std::string text = DrawnText();
    EXPECT_NE(text.find("+15%"), std::string::npos);
    EXPECT_NE(text.find("-21%"), std::string::npos) << "stat 5 is worth 7 a level";
    screen.Page = 2;
    Drawn();
    text = DrawnText();
    EXPECT_NE(text.find("-10%"), std::string::npos);
    // The figure from the page before must be gone, which shows that the text belongs to the page
    // now drawn.
    EXPECT_EQ(text.find("21"), std::string::npos);
}

// Regular templates of frame widths 32, 48 and 64 (one per group) and two featured ones, as records
// of the databases the game reads; emptied again afterwards.
class ShowcaseRecordTest : public AnimatedPanelScreenTest {
protected:
    void SetUp() override {
        AnimatedPanelScreenTest::SetUp();
        std::vector<std::uint8_t> bytes;
        fw::BinaryWriter writer(bytes);
        // Each group is a count followed by its records, here 2 and then one width per record.
        // There is no count of groups in front.
        for (const std::int32_t width : {32, 48, 64}) {
            writer.WriteInt32(2);
            writer.WriteInt32(width);
            writer.WriteInt32(width);
        }
        TemplateBDatabase& regular = TemplateBDatabase::Instance();
        // The reader has to consume exactly the one integer written per record. Otherwise the next
        // group's count would be read from the wrong place.
        regular.SetRecordReader([](TemplateB& record, fw::BinaryReader& reader, std::int32_t index) {
            record.RecordId = index;
            record.FrameWidth = reader.ReadInt32();
        });
        fw::BinaryReader regularBytes(bytes);
        regular.Read(regularBytes);
        // A little-endian count of 2 with nothing after it, because the reader for these records
        // takes no bytes.
        const std::vector<std::uint8_t> two = {2, 0, 0, 0};
        TemplateADatabase& featured = TemplateADatabase::Instance();
        featured.SetRecordReader([](TemplateA& record, fw::BinaryReader&, std::int32_t index) { record.RecordId = index; });
        fw::BinaryReader featuredBytes(two);
        featured.Read(featuredBytes);
    }
    void TearDown() override {
        // Twelve zero bytes are three counts of zero, one for each regular group; the featured
        // templates need just the first four. The databases are singletons, so records left in
        // them would reach later tests that expect them empty.
        const std::vector<std::uint8_t> none(12, 0);
        fw::BinaryReader regularBytes(none);
        TemplateBDatabase::Instance().Read(regularBytes);
        TemplateBDatabase::Instance().SetRecordReader(nullptr);
        fw::BinaryReader featuredBytes(none);
        TemplateADatabase::Instance().Read(featuredBytes);
        TemplateADatabase::Instance().SetRecordReader(nullptr);
        AnimatedPanelScreenTest::TearDown();
    }
};

TEST_F(ShowcaseRecordTest, TheUnlockedRecordNamesItselfByItsKindAndIndex) {
    struct Case {
        std::int32_t kind;
        std::int32_t index;
        std::int32_t name;
    };
    // Groups 0-2 of the regular templates, then the featured ones.
    for (const Case& c : {Case{1, 1, 102}, Case{2, 0, 170}, Case{3, 1, 220}, Case{4, 1, 62}}) {
        SCOPED_TRACE(c.kind);
        // Run mode 2 gives no figure, so the showcase is the record alone. The mode also selects
        // the frame image, which is why entry 2 is expected below.
        EnterFor(c.kind, c.index, 2);
        ASSERT_NE(screen.ShowcaseRecord, nullptr);
        EXPECT_EQ(screen.ShowcaseRecord->GetRecordId(), c.index);
        EXPECT_EQ(screen.ShowcaseMode, 0);
        const std::string& name = TextTables::Instance().GetSection3Text(c.name);
        // The description is the text right after the name, so 102 is followed by 103.
        const std::string& description = TextTables::Instance().GetSection3Text(c.name + 1);
        EXPECT_EQ(screen.GetShowcaseTexts(), std::make_pair(name, description));
        const fw::IntRect frame = SpriteAtlasCatalog::Instance().GetShowcaseFrameRects()[2];
        const std::vector<QueuedQuad> frames = WithSource(Drawn(), frame);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].Destination(), fw::IntRect(156 - frame.Width, 104, frame.Width, frame.Height));
        EXPECT_NE(DrawnText().find("Prize"), std::string::npos);
    }
    // The group holds records 0 and 1, so index 2 is the first one past its end.
    EnterFor(3, 2, 2);
    EXPECT_EQ(screen.ShowcaseRecord, nullptr) << "past the group";
}

TEST_F(AnimatedPanelScreenTest, ASectionRuleRunsFromItsOuterCapsToSixUnitsShortOfTheCaption) {
    // A caption 40 wide in the centre (220-260) and content 168 wide: the rule spans 148-332.
    const std::vector<QueuedQuad> quads =
        Queued([&](fw::QuadBatch& b) { screen.DrawSectionRule(b, 40, 1, 168, 50); });
    // Gives an empty rectangle unless the image was drawn exactly once, so a missing piece and a
    // doubled one both fail the comparison.
    const auto at = [&](const fw::IntRect& source) {
        const std::vector<QueuedQuad> found = WithSource(quads, source);
        return found.size() == 1 ? found[0].Destination() : fw::IntRect::Empty;
    };
    EXPECT_EQ(at(screen.RuleCapRects[1][0]), fw::IntRect(148, 58, 15, 3));
    EXPECT_EQ(at(screen.RuleEndRects[1][0]), fw::IntRect(199, 58, 15, 3));
    EXPECT_EQ(at(screen.RuleEndRects[1][1]), fw::IntRect(266, 58, 15, 3));
    EXPECT_EQ(at(screen.RuleCapRects[1][1]), fw::IntRect(317, 58, 15, 3));
    std::vector<fw::IntRect> lines;
    for (const QueuedQuad& quad : WithSource(quads, screen.PixelRect)) {
        lines.push_back(quad.Destination());
        EXPECT_EQ(quad.Colour, screen.HighlightColor);
    }
    // The lines fill the space between the 15-unit end pieces: 148 + 15 = 163 up to 199, and 266 +
    // 15 = 281 up to 317, each 36 long. At y 59 they run through the middle of pieces that are 3
    // high and start at 58.
    EXPECT_EQ(lines, (std::vector<fw::IntRect>{fw::IntRect(163, 59, 36, 1), fw::IntRect(281, 59, 36, 1)}));
}

TEST_F(AnimatedPanelScreenTest, TheScoreHeaderShowsOnlyInModifierRuns) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The score is set before the first draw, so the header's absence there is due to the inactive
    // selections and not to a score of zero.
    profile.BestOptionScore = 42;
    Drawn();
    EXPECT_EQ(DrawnText().find("Best"), std::string::npos);
    EXPECT_TRUE(WithSource(Drawn(), screen.ScoreIconRects[0]).empty());
    profile.SelectionsActive = true;
    const std::vector<QueuedQuad> quads = Drawn();
    const std::string text = DrawnText();
    EXPECT_NE(text.find("Best"), std::string::npos);
    EXPECT_NE(text.find("42"), std::string::npos);
    EXPECT_EQ(WithSource(quads, screen.ScoreIconRects[0]).size(), 1u);
    EXPECT_EQ(WithSource(quads, screen.ScoreIconRects[1]).size(), 1u);
}

}  // namespace
}  // namespace game
