#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/ScreenTransition.h"
#include "tests/support/game/FakeGameSeams.h"
#include "tests/support/game/SpriteLayerTest.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// Update counts below are times in sixtieths of a second: 7 updates are about 0.117 s and 70 about
// 1.167 s.
constexpr float Step = 1.0f / 60.0f;

// The transition's draw, read as the quads it queued between the test's Begin and End.
class ScreenTransitionDrawTest : public testsupport::SpriteLayerTest {
protected:
    void SetUp() override {
        SpriteLayerTest::SetUp();
        strips = MakeSheet();
        titles = MakeSheet();
        fakes.content.textures[{0, 3}] = strips;
        fakes.content.textures[{2, 3}] = titles;
    }
    // The sheets are let go both here and in the fake's map before the base class tears down.
    void TearDown() override {
        strips.reset();
        titles.reset();
        fakes.content.textures.clear();
        SpriteLayerTest::TearDown();
    }

    // Drawing does not advance time, so a test can change a setting and draw the same moment
    // again.
    std::vector<QueuedQuad> Draw() {
        return QueuedBy([&](fw::QuadBatch& b) { t.Draw(b); });
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) {
            t.Update(Step);
        }
    }
    // Every quad of the wipe: strips of 16 across the screen from one source strip.
    static void ExpectStrips(const std::vector<QueuedQuad>& quads, std::size_t first, const fw::IntRect& source) {
        // Thirty strips of 16 span the 480 width. More quads may follow, so this is a lower bound,
        // and it guards the indexing below. A failed ASSERT leaves this helper but not the test
        // that called it.
        ASSERT_GE(quads.size(), first + 30);
        for (std::size_t i = 0; i < 30; ++i) {
            EXPECT_EQ(quads[first + i].Destination(), fw::IntRect(static_cast<std::int32_t>(16 * i), 0, 16, 270));
            EXPECT_EQ(quads[first + i].Source(), source);
        }
    }

    std::shared_ptr<fw::Texture2DObject> strips;
    std::shared_ptr<fw::Texture2DObject> titles;
    testsupport::FakeGameSeams fakes;
    // Refers into fakes, so fakes must stay declared before it.
    ScreenTransition& t = fakes.transition;
};

TEST_F(ScreenTransitionDrawTest, WipeRunsThroughItsStripsAndCoversWithStripZero) {
    t.Start(false);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 30u);
    ExpectStrips(quads, 0, ScreenTransition::WipeStrip(3));
    EXPECT_EQ(quads[0].Texture, strips.get());
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);

    Updates(7);  // about half way: strip 1
    ExpectStrips(Draw(), 0, ScreenTransition::WipeStrip(1));

    Updates(10);
    ASSERT_TRUE(t.IsCoveredIdle());
    quads = Draw();
    // An idle cover is one quad stretched over the screen instead of thirty strips.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[0].Source(), ScreenTransition::WipeStrip(0));

    t.StartReveal(false);
    Updates(12);  // uncovering runs the other way: strip 3 near the end
    ExpectStrips(Draw(), 0, ScreenTransition::WipeStrip(3));
    // That makes 17 updates, past the 14 that a wipe takes, so the screen is clear.
    Updates(5);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(ScreenTransitionDrawTest, NothingWithoutTheStripSheet) {
    fakes.content.textures.erase({0, 3});
    t.Start(false);
    t.ShowLoadingOverlay();
    // Long enough for the loading indicator to be drawn if the strip sheet were there, as the last
    // test shows.
    Updates(70);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(fakes.menus.indicatorDraws, 0);
}

TEST_F(ScreenTransitionDrawTest, BurstAFlashesAtFrameElevenAndMirrors) {
    t.StartCoverWithAnimationA(1, 10.0f, 20.0f);
    // 66 updates are 1.1 s, which is 11 frames of 0.1 s.
    Updates(66);
    ASSERT_EQ(t.FrameA(), 11);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 3u);  // the cover, the flash, the frame
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[1].Source(), fakes.content.solidTexel1);
    // The frame lands 8 right of and 101 above the given point: 10 + 8 = 18 and 20 - 101 = -81.
    EXPECT_EQ(quads[2].Destination(), fw::IntRect(18, -81, 128, 176));
    EXPECT_EQ(quads[2].Source(), ScreenTransition::BurstFrameA(11));
    EXPECT_TRUE(quads[2].MirroredX());

    fakes.menus.settings.SetReduceFlashing(true);
    quads = Draw();
    // Only the flash is gone, so the burst frame moves up from index 2 to 1.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].Source(), ScreenTransition::BurstFrameA(11));
}

TEST_F(ScreenTransitionDrawTest, BurstBDrawsAtItsHotSpotOverAClearScreen) {
    t.StartAnimationB(100.5f, 80.0f);
    Updates(5);
    ASSERT_EQ(t.FrameB(), 1);
    const std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(124, 39, 96, 112));
    EXPECT_EQ(quads[0].Source(), ScreenTransition::BurstFrameB(1));
    EXPECT_FALSE(quads[0].MirroredX());
}

TEST_F(ScreenTransitionDrawTest, TitleCardShowsTheModeTitleIconAndBars) {
    fakes.services.gameMode = 2;
    t.StartReveal(true);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 30u + 6u);
    ExpectStrips(quads, 0, ScreenTransition::WipeStrip(0));
    // The card's six quads are queued even while transparent, so the count is 36 both before and
    // after the fade.
    EXPECT_EQ(quads[30].Colour, fw::PackedColor::Transparent) << "faded out before 0.3 s";

    Updates(70);  // the card has faded in and the bars have grown
    quads = Draw();
    ASSERT_EQ(quads.size(), 36u);
    // The title is centred: (480 - 139) / 2 cut to 170, so it ends at 309. The side icons stand 4
    // clear of it, at 313 and at 159 + 7 = 166. The middle icon spans 235 to 244, with a bar 5
    // away on either side. Order matters, as the loop compares by index.
    const std::vector<std::pair<fw::IntRect, fw::IntRect>> card = {
        {fw::IntRect(170, 130, 139, 12), ScreenTransition::TitleCardText(0, 2)},
        {fw::IntRect(159, 133, 7, 6), t.GetTitleCardIcon(2, 1)},
        {fw::IntRect(313, 133, 7, 6), t.GetTitleCardIcon(2, 1)},
        {fw::IntRect(235, 118, 9, 8), t.GetTitleIconRect(2)},
        {fw::IntRect(249, 123, 46, 3), ScreenTransition::TitleCardBar(2, 5)},
        {fw::IntRect(184, 123, 46, 3), ScreenTransition::TitleCardBar(2, 5)},
    };
    for (std::size_t i = 0; i < card.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[30 + i].Texture, titles.get());
        EXPECT_EQ(quads[30 + i].Destination(), card[i].first);
        EXPECT_EQ(quads[30 + i].Source(), card[i].second);
        EXPECT_EQ(quads[30 + i].Colour, fw::PackedColor::White);
    }
    EXPECT_TRUE(quads[35].MirroredX());
    EXPECT_FALSE(quads[34].MirroredX());
}

TEST_F(ScreenTransitionDrawTest, ModeWithoutIconDrawsTitleAndOrnamentsOnly) {
    fakes.services.gameMode = 1;
    t.StartReveal(true);
    Updates(70);
    // Mode 1 has an empty icon rectangle, so the middle icon and its two bars drop out and three
    // quads remain.
    EXPECT_EQ(Draw().size(), 30u + 3u);
}

TEST_F(ScreenTransitionDrawTest, LoadingIndicatorIsDrawnOnceTheOverlayHasFadedIn) {
    t.Start(false);
    t.ShowLoadingOverlay();
    Updates(30);
    // The quads are ignored here; the call is made for the fake menu's draw counter.
    Draw();
    EXPECT_EQ(fakes.menus.indicatorDraws, 0);
    Updates(40);
    Draw();
    EXPECT_EQ(fakes.menus.indicatorDraws, 1);
}

}  // namespace
}  // namespace game
