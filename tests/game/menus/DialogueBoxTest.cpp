/*
 * Checks the dialogue box from its line table to the quads it queues for drawing. The table tests
 * build local boxes and ask only about lines, pages and refusals, while the drawing tests share
 * the singleton that the fixture resets. A drawing test shows a line, ticks the box through its
 * opening, then moves on with pairs of confirms: the first completes the typing, the second
 * scrolls, turns the page or closes. Sounds land in a recorded list, so clearing that list before
 * a step isolates what the step played. Settings, profile and floor are shared singletons too, so
 * tests that change a setting or the encounter hold put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "game/core/DrawCommandList.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/menus/DialogueDrawFixture.h"

namespace game::dialoguetest {
namespace {

using testsupport::QueuedQuad;

std::int32_t Count(const std::vector<std::int32_t>& sounds, std::int32_t sound) {
    return static_cast<std::int32_t>(std::count(sounds.begin(), sounds.end(), sound));
}

// Collects the page ids of all lines into one list, so that an id used by two lines, or twice by
// one line, shows up as a duplicate.
TEST(DialogueBoxTable, EveryLineHasPagesAndNoTextServesTwoPages) {
    const DialogueBox box;
    std::vector<std::int32_t> all;
    for (std::int32_t line = 0; line < DialogueBox::LineCount; ++line) {
        const std::vector<std::int32_t>& pages = box.GetLinePages(line);
        EXPECT_FALSE(pages.empty()) << line;
        all.insert(all.end(), pages.begin(), pages.end());
    }
    // Sorting puts equal ids next to each other, which is what adjacent_find looks for. The
    // binary_search further down also needs this order, so the sort must stay ahead of both.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // Spot checks of fixed and data pages, and the pages that act.
    EXPECT_EQ(box.GetLinePages(9), std::vector<std::int32_t>({20}));
    EXPECT_EQ(box.GetLinePages(26), std::vector<std::int32_t>({50, 51}));
    EXPECT_EQ(box.GetLinePages(89), std::vector<std::int32_t>({222, 223}));
    EXPECT_EQ(box.GetLinePages(0).size(), 6u);
    EXPECT_EQ(box.GetLinePages(46).size(), 7u);
    EXPECT_EQ(box.GetLinePages(0).back(), 9);
    EXPECT_EQ(box.GetLinePages(10).back(), 30);
    EXPECT_EQ(box.GetLinePages(104).back(), 241);
    EXPECT_EQ(box.GetLinePages(44).back(), 66);
    EXPECT_EQ(box.GetLinePages(46).back(), 72);
    for (const std::int32_t name : {0, 1, 2, 3, 4, 5, 46, 58}) {
        EXPECT_FALSE(std::binary_search(all.begin(), all.end(), name)) << name;
    }
    EXPECT_TRUE(box.GetLinePages(-1).empty());
    EXPECT_TRUE(box.GetLinePages(116).empty());
}

TEST(DialogueBoxTable, ItemLinesCountTheirEntriesAndAnswerNothingOutsideTheTable) {
    const DialogueBox box;
    EXPECT_EQ(box.GetItemLineCount(0), 4);
    EXPECT_EQ(box.GetItemLineCount(4), 5);
    EXPECT_EQ(box.GetItemLineCount(14), 1);
    EXPECT_EQ(box.GetItemLineCount(-1), 0);
    EXPECT_EQ(box.GetItemLineCount(15), 0);
    EXPECT_EQ(box.GetLineText(15, 0), "");
    EXPECT_EQ(box.GetLineText(-1, 0), "");
    EXPECT_EQ(box.GetLineText(0, -1), "");
    // Entry n is page n + 1 of the line, so entry 5 would be page 6, one past the last index of a
    // six-page line.
    EXPECT_EQ(box.GetLineText(0, 5), "") << "line 65 has six pages";
}

// The range check has to come before the state change and the opening sound. A box that threw
// halfway would be left non-idle, or would have played a sound for a line that never appears.
TEST(DialogueBoxTable, ALineOutsideTheTableIsRefusedBeforeAnythingChanges) {
    DialogueBox box;
    std::vector<std::int32_t> sounds;
    box.SetSoundPlayer([&sounds](std::int32_t s) { sounds.push_back(s); });
    for (const std::int32_t line : {-1, 116, 1000}) {
        EXPECT_THROW(box.ShowLine(line), fw::ArgumentOutOfRangeError) << line;
    }
    EXPECT_TRUE(box.IsIdle());
    EXPECT_TRUE(sounds.empty());
}

TEST(DialogueBoxTable, TutorialStepsPickTheGuidesLines) {
    struct Case {
        std::int32_t step;
        bool alternative;
        std::int32_t line;
    };
    // The alternative flag picks between two lines at steps 4 and 6. Steps 0 and 7 have no line of
    // their own and fall back to 23, with the flag set or not.
    for (const Case c : {Case{3, false, 24}, Case{4, false, 25}, Case{4, true, 26}, Case{5, true, 27},
                         Case{6, false, 28}, Case{6, true, 29}, Case{8, false, 30}, Case{0, false, 23},
                         Case{7, true, 23}}) {
        DialogueBox box;
        box.SetSoundPlayer([](std::int32_t) {});
        box.ShowTutorialStepLine(c.step, c.alternative);
        EXPECT_EQ(box.GetLineId(), c.line) << c.step << c.alternative;
        // No speaker was set on this fresh box, so the trigger itself must choose speaker 2.
        EXPECT_EQ(box.GetSpeaker(), 2);
    }
}

TEST_F(DialogueDrawTest, AShortPageOpensTypesWithBlipsCompletesOnConfirmAndCloses) {
    DialogueBox& box = DialogueBox::Instance();
    box.SetSpeaker(0);
    box.ShowLine(ShortLine);
    EXPECT_EQ(sounds, std::vector<std::int32_t>({DialogueBox::OpenSound}));
    // Counts the glyphs that fit the 226 by 42 unit text area at scroll 0, the same measure the
    // box is expected to use.
    const std::int32_t glyphs = font->CountVisibleGlyphs(ShortPage, {226.0f, 42.0f}, 0.0f, 1.0f);
    // Despite its name this is the total to be typed for the current view, known as soon as the
    // line is shown. The progress of the typing is in the reveal time.
    EXPECT_EQ(box.GetRevealedGlyphs(), glyphs);
    ASSERT_GT(glyphs, 0);

    // Each 0.05 s tick moves the opening on by one state, so four ticks give states 1 to 4 and the
    // fifth reaches OpenState.
    for (std::int32_t frame = 0; frame < 4; ++frame) {
        box.Tick(0.05f);
        EXPECT_EQ(box.GetState(), frame + 1);
    }
    box.Advance();
    EXPECT_EQ(box.GetRevealTime(), 0.0f) << "confirm does nothing while the box opens";
    box.Tick(0.05f);
    ASSERT_EQ(box.GetState(), DialogueBox::OpenState) << "open after 0.25 s";
    EXPECT_EQ(box.GetRevealTime(), 0.0f) << "typing starts with the next tick";

    // One glyph and one blip of speaker 0 every 0.025 s.
    sounds.clear();
    // Ticks of exactly one glyph's time keep the count simple: three ticks type three glyphs, play
    // three blips and bring the reveal time to 0.075 s.
    for (std::int32_t i = 0; i < 3; ++i) {
        box.Tick(0.025f);
    }
    EXPECT_EQ(Count(sounds, 116), 3);
    EXPECT_FLOAT_EQ(box.GetRevealTime(), 0.075f);

    box.Advance();
    // Confirming moves the time five glyph steps past the end instead of exactly onto it. With 8
    // glyphs that would be 13 * 0.025 = 0.325 s.
    EXPECT_FLOAT_EQ(box.GetRevealTime(), static_cast<float>(glyphs + 5) * 0.025f) << "the rest at once";
    sounds.clear();
    box.Tick(0.025f);
    EXPECT_TRUE(sounds.empty()) << "no blips once typed";

    // With the typing complete, the same call now leaves the page. The line has a single page that
    // needs no scrolling, so the box starts to close.
    box.Advance();
    EXPECT_EQ(box.GetState(), 6);
    EXPECT_EQ(sounds, std::vector<std::int32_t>({DialogueBox::CloseSound}));
    // Closing runs through states 6, 7 and 8 at 0.05 s each, so two ticks reach 8 and the third
    // makes the box idle.
    box.Tick(0.05f);
    box.Tick(0.05f);
    EXPECT_EQ(box.GetState(), 8);
    box.Advance();
    EXPECT_EQ(box.GetState(), 8) << "confirm does nothing while closing";
    box.Tick(0.05f);
    EXPECT_TRUE(box.IsIdle()) << "closed 0.15 s later";
    box.Tick(0.05f);
    EXPECT_TRUE(box.IsIdle());
}

TEST_F(DialogueDrawTest, ATallPageScrollsThreeTextLinesAndTypesOnBeforeThePageEnds) {
    DialogueBox& box = DialogueBox::Instance();
    box.SetSpeaker(3);
    box.ShowLine(TallLine);
    Open(box);
    const std::string text = TallPage();
    const std::int32_t first = font->CountVisibleGlyphs(text, {226.0f, 42.0f}, 0.0f, 1.0f);
    // The first confirm completes the typing of the visible part, and the second scrolls, because
    // the six text lines are 60 units high and the area shows 42.
    box.Advance();
    box.Advance();
    // The fixture font's line is 40 text-layer pixels: three lines are 30 units.
    EXPECT_EQ(box.GetScroll(), 30.0f);
    EXPECT_FLOAT_EQ(box.GetRevealTime(), static_cast<float>(first) * 0.025f) << "typing resumes";
    // The total grows by what is visible at the new scroll, while the time restarts at the end of
    // the first view without the five extra steps. That leaves glyphs to type, so the blips start
    // again.
    EXPECT_EQ(box.GetRevealedGlyphs(), first + font->CountVisibleGlyphs(text, {226.0f, 42.0f}, 30.0f, 1.0f));
    sounds.clear();
    box.Tick(0.025f);
    EXPECT_EQ(sounds, std::vector<std::int32_t>({119})) << "speaker 3's blip";
    box.Advance();
    box.Advance();
    // At scroll 30 the area reaches down to 72 units, past the page's 60, so after completing the
    // typing the next confirm has nothing left to scroll to.
    EXPECT_EQ(box.GetState(), 6) << "the bottom is in view: the single page closes";
}

// Fonts are outside bytes: a line height below 4 text-layer pixels is less than one unit, and three
// of its lines would round down to a scroll of nothing.
class TinyLineDialogueTest : public DialogueDrawTest {
protected:
    // Three text-layer pixels are 0.75 units, since four pixels make one unit. The scroll step
    // therefore needs a lower limit of one unit, or confirming would never leave the page.
    static constexpr std::int32_t TinyLineHeight = 3;
    std::int32_t FontLineHeight() const override { return TinyLineHeight; }
};

TEST_F(TinyLineDialogueTest, ATallPageStillScrollsOneUnitAtATimeAndCloses) {
    // Stops here if the override did not reach the font, because all the arithmetic below depends
    // on this height.
    ASSERT_EQ(font->GetLineHeight(), TinyLineHeight);
    DialogueBox& box = DialogueBox::Instance();
    box.ShowLine(ManyLinesLine);
    Open(box);
    // Eighty lines of three quarters of a unit: 60 units, 18 more than the text area shows.
    const float pageHeight = static_cast<float>(ManyLinesCount * TinyLineHeight) / 4.0f;
    // Confirms that the font measures 80 * 3 / 4 = 60 units, so wrapping at 226 units adds no
    // further text lines.
    ASSERT_FLOAT_EQ(font->MeasureString(ManyLinesPage(), 0, 0, false, {226.0f, 0.0f}, 1.0f).Y, pageHeight);
    std::vector<float> scrolls;
    // The limit of 200 turns a scroll that stops moving into a failed expectation instead of an
    // endless loop. Nineteen positions at two confirms each need 38.
    for (std::int32_t i = 0; i < 200 && box.GetState() == DialogueBox::OpenState; ++i) {
        box.Advance();
        // A confirm that only completes the typing leaves the scroll as it was, so a value is
        // recorded when it differs from the last one. The state is checked again because the
        // confirm may just have closed the box.
        if (box.GetState() == DialogueBox::OpenState && (scrolls.empty() || box.GetScroll() != scrolls.back())) {
            scrolls.push_back(box.GetScroll());
        }
    }
    EXPECT_EQ(box.GetState(), 6) << "the page is left; the last scroll is " << box.GetScroll();
    std::vector<float> expected;
    // The last scroll is 60 - 42 = 18, which gives the 19 values 0 to 18. Whole numbers this small
    // are exact as floats, so plain equality is enough.
    for (float scroll = 0.0f; scroll <= pageHeight - 42.0f; scroll += 1.0f) {
        expected.push_back(scroll);
    }
    EXPECT_EQ(scrolls, expected) << "one unit a step, until the bottom is in view";
}

TEST_F(DialogueDrawTest, LineTwentySixStartsOnItsSecondPageWithTheAssistOption) {
    GameSettings& settings = GameSettings::Instance();
    const bool saved = settings.AssistToggleC();
    for (const bool assist : {false, true}) {
        settings.SetAssistToggleC(assist);
        // The second round shows the line while the first is still up. Showing a line replaces the
        // current one and chooses the starting page afresh.
        DialogueBox::Instance().ShowGuideLine(26);
        EXPECT_EQ(DialogueBox::Instance().GetPage(), assist ? 1 : 0);
    }
    settings.SetAssistToggleC(saved);
}

// The flags are set by reading as far as the acting page, not by showing the line. In each of
// these three lines that is the last page: texts 9, 30 and 241.
TEST_F(DialogueDrawTest, PagesThatActDoSoOnceWhenReached) {
    DialogueBox& box = DialogueBox::Instance();
    PlayerProfile& profile = PlayerProfile::Instance();
    auto readToEnd = [&box](std::int32_t line) {
        box.ShowLine(line);
        Open(box);
        // Two confirms a pass finish a view and move past it. The limit of 40 passes ends the loop
        // even if a page never gives way.
        for (std::int32_t i = 0; i < 40 && box.GetState() == DialogueBox::OpenState; ++i) {
            box.Advance();
            box.Advance();
        }
    };
    readToEnd(0);
    EXPECT_TRUE(profile.FirstTalkDone());
    // The box is still closing from the previous line here. ShowLine must start the opening from
    // the beginning, or the five ticks in Open would not end in OpenState.
    readToEnd(10);
    EXPECT_TRUE(profile.SecondTalkDone());
    EXPECT_FALSE(profile.KindTwoStoryDone());
    readToEnd(104);
    EXPECT_TRUE(profile.KindTwoStoryDone());
}

TEST_F(DialogueDrawTest, ClosingAProgressLineReleasesTheEncounterHold) {
    DialogueBox& box = DialogueBox::Instance();
    Floor& floor = Floor::Instance();
    for (const std::int32_t line : {1, 111, 112, 113, 114, 115}) {
        floor.encounterHold = true;
        box.ShowLine(line);
        Open(box);
        while (box.GetState() == DialogueBox::OpenState) {
            EXPECT_TRUE(floor.encounterHold) << line << ": held while the line shows";
            box.Advance();
            box.Advance();
        }
        EXPECT_EQ(floor.encounterHold, line < 112 || line > 114) << line;
    }
    floor.encounterHold = false;
}

TEST_F(DialogueDrawTest, AdvanceAndTickOutsideTheirStatesDoNothing) {
    DialogueBox& box = DialogueBox::Instance();
    box.Tick(1.0f);
    box.Advance();
    EXPECT_TRUE(box.IsIdle());
    EXPECT_TRUE(sounds.empty());
    box.ShowLine(ShortLine);
    // Close skips the closing states and makes the box idle at once, even in the middle of the
    // opening, unlike a confirm on the last page.
    box.Close();
    EXPECT_TRUE(box.IsIdle());
    box.Tick(0.05f);
    EXPECT_TRUE(box.IsIdle()) << "closed at once, no animation";
}

TEST_F(DialogueDrawTest, RefreshRestartsTheOpenPageAndLeavesAClosedBoxAlone) {
    DialogueBox& box = DialogueBox::Instance();
    box.RefreshLayout();
    EXPECT_TRUE(box.IsIdle());
    box.SetSpeaker(2);
    box.ShowLine(70);
    Open(box);
    // Two confirms turn from page 0 to page 1. Being on a later page shows that a refresh restarts
    // the current page and not the whole line.
    box.Advance();
    box.Advance();
    ASSERT_EQ(box.GetPage(), 1);
    // Gives the reveal time a value above zero, without which the reset checked below could not be
    // seen.
    box.Tick(0.025f);
    box.RefreshLayout();
    EXPECT_EQ(box.GetLineId(), 70);
    EXPECT_EQ(box.GetPage(), 1);
    EXPECT_EQ(box.GetRevealTime(), 0.0f);
    EXPECT_EQ(box.GetScroll(), 0.0f);
    EXPECT_EQ(box.GetRevealedGlyphs(), font->CountVisibleGlyphs("One", {226.0f, 42.0f}, 0.0f, 1.0f));

    box.Tick(0.025f);
    GameSettings& settings = GameSettings::Instance();
    const bool saved = settings.AlternateFont();
    // No refresh is called here: changing the option has to restart the open page by itself, as
    // the glyph counts depend on the font in use.
    settings.SetAlternateFont(!saved);
    EXPECT_EQ(box.GetRevealTime(), 0.0f) << "the font option restarts the page";
    settings.SetAlternateFont(saved);
}

TEST_F(DialogueDrawTest, TheGuidesItemEntriesBlipTheirOwnSoundAndDrawInTheListColour) {
    UseTouch();
    DialogueBox& box = DialogueBox::Instance();
    box.ShowGuideLine(70);
    Open(box);
    const fw::PackedColor list = fw::PackedColor::FromRgbaBytes(44, 232, 245, 255);
    const fw::PackedColor text = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
    const std::vector<std::pair<std::int32_t, fw::PackedColor>> expected = {
        {117, text}, {88, list}, {88, list}, {117, text}};
    for (std::size_t page = 0; page < expected.size(); ++page) {
        ASSERT_EQ(box.GetPage(), static_cast<std::int32_t>(page));
        sounds.clear();
        // One glyph's time gives exactly one blip, so the recorded list holds just this page's
        // sound.
        box.Tick(0.025f);
        EXPECT_EQ(sounds, std::vector<std::int32_t>({expected[page].first})) << page;
        // Completes the typing so that the page's glyphs are there to be drawn. The confirm at the
        // end of the loop then turns the page.
        box.Advance();
        Queued([&box](fw::QuadBatch& b) { box.Draw(b); });
        const std::vector<TextRun> glyphs = Glyphs();
        ASSERT_FALSE(glyphs.empty());
        // The first run is the page; the name plate's text follows in the text colour.
        EXPECT_EQ(glyphs.front().colour, expected[page].second) << page;
        box.Advance();
    }
    EXPECT_EQ(box.GetState(), 6);
    EXPECT_EQ(box.GetLineText(5, 0), "One");
    EXPECT_EQ(box.GetLineText(5, 1), "Two");
}

TEST_F(DialogueDrawTest, TheBoxDrawsItsFrameInEveryStateAndItsContentsWhenOpen) {
    UseTouch();
    DialogueBox& box = DialogueBox::Instance();
    EXPECT_TRUE(Queued([&box](fw::QuadBatch& b) { box.Draw(b); }).empty());
    box.SetSpeaker(0);
    box.ShowLine(ShortLine);
    std::vector<QueuedQuad> quads = Queued([&box](fw::QuadBatch& b) { box.Draw(b); });
    // While the box opens, the frame is its only quad. The source column is the state times 336: 0
    // at the start, and 5 * 336 = 1680 once open.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(72, 20, 336, 64));
    EXPECT_EQ(quads[0].Source(), fw::IntRect(0, 1920, 336, 64));
    EXPECT_TRUE(Glyphs().empty());

    Open(box);
    quads = Queued([&box](fw::QuadBatch& b) { box.Draw(b); });
    // Frame 5, portrait 0, three name-plate pieces, three advance-plate pieces (no glyph in touch play).
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[0].Source(), fw::IntRect(1680, 1920, 336, 64));
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(95, 31, 48, 42));
    EXPECT_EQ(quads[1].Source(), fw::IntRect(0, 1878, 48, 42));
    // The middle piece stretches with the name. It starts at 98 + 4 = 102 and is nw + 1 wide,
    // which puts the right cap at 103 + nw.
    const std::int32_t nw = static_cast<std::int32_t>(font->MeasureString("Ann", 0, 0, false, {}, 1.0f).X);
    EXPECT_EQ(quads[2].Destination(), fw::IntRect(98, 23, 4, 4));
    EXPECT_EQ(quads[3].Destination(), fw::IntRect(102, 23, nw + 1, 4));
    EXPECT_EQ(quads[4].Destination(), fw::IntRect(103 + nw, 23, 4, 4));
    // This plate grows to the left from a fixed right cap at 72 + 309. The middle starts at 72 +
    // 307 - gw and is gw + 2 wide, so it always ends where the cap begins.
    const std::int32_t gw = UiManager::Instance().MeasureActionGlyph(DialogueBox::AdvanceAction, false);
    EXPECT_EQ(quads[5].Destination(), fw::IntRect(72 + 307 - gw - 4, 77, 4, 4));
    EXPECT_EQ(quads[6].Destination(), fw::IntRect(72 + 307 - gw, 77, gw + 2, 4));
    EXPECT_EQ(quads[7].Destination(), fw::IntRect(72 + 309, 77, 4, 4));
    for (const QueuedQuad& quad : quads) {
        EXPECT_EQ(quad.Colour, fw::PackedColor::White);
    }
    // The name shows at once, after the page's text, at (x + 31, 17).
    const std::vector<TextRun> glyphs = Glyphs();
    ASSERT_GE(glyphs.size(), 3u);
    // The name is drawn last with one run for each letter, so the first letter of "Ann" is third
    // from the end.
    const TextRun& name = glyphs[glyphs.size() - 3];
    EXPECT_EQ(name.text, "A");
    EXPECT_FLOAT_EQ(name.x, 103.0f);
    EXPECT_EQ(name.colour, fw::PackedColor::FromRgbaBytes(255, 173, 59, 255));

    // A one-line page sits in the middle of the 64-unit frame: 20 + (64 - 10) / 2.
    box.Advance();
    Queued([&box](fw::QuadBatch& b) { box.Draw(b); });
    const std::vector<TextRun> page = Glyphs();
    ASSERT_GT(page.size(), 3u);
    EXPECT_EQ(page[0].text, "H");
    EXPECT_FLOAT_EQ(page[0].x, 153.0f);
}

TEST_F(DialogueDrawTest, NamePlatesAreLeftOutOnTheOpeningPagesOfFourLines) {
    UseTouch();
    struct Case {
        std::int32_t line;
        std::int32_t page;
        bool plate;
    };
    DialogueBox& box = DialogueBox::Instance();
    for (const Case c : {Case{0, 0, false}, Case{0, 1, false}, Case{0, 2, true}, Case{10, 0, false},
                         Case{10, 1, true}, Case{44, 1, false}, Case{44, 2, true}, Case{104, 4, false},
                         Case{104, 5, true}, Case{1, 0, true}}) {
        box.SetSpeaker(1);
        box.ShowLine(c.line);
        Open(box);
        while (box.GetPage() < c.page) {
            box.Advance();
            box.Advance();
        }
        const std::size_t quads = Queued([&box](fw::QuadBatch& b) { box.Draw(b); }).size();
        // A plate is three quads, so leaving out the name takes the count from eight to five:
        // frame, portrait and the advance plate.
        EXPECT_EQ(quads, c.plate ? 8u : 5u) << c.line << " page " << c.page;
    }
    // Speaker 6 has no name, so the plate is dropped even on an ordinary line. The portrait falls
    // back to column 3, at 3 * 48 = 144.
    box.SetSpeaker(6);
    box.ShowLine(1);
    Open(box);
    const std::vector<QueuedQuad> quads = Queued([&box](fw::QuadBatch& b) { box.Draw(b); });
    ASSERT_EQ(quads.size(), 5u) << "no name for an unknown speaker";
    EXPECT_EQ(quads[1].Source(), fw::IntRect(144, 1878, 48, 42)) << "portrait 3";
}

}  // namespace
}  // namespace game::dialoguetest
