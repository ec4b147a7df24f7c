/*
 * Checks how achievement unlocks reach the profile, the reports file and the on-screen notice.
 * Unlock marks the profile, reports the achievement and may queue a notice; Update then brings a
 * queued notice up and runs its timer, and Draw turns the current one into quads and text
 * commands. Profile, settings, player, sprite catalog and command list are singletons shared by
 * the tests, so the fixtures reset the parts they rely on. Reports are read only after pending
 * player work and the main queue have been run. The drawing tests load a one-pixel sheet and tiny
 * fonts, because they compare queued rectangles and colours, not pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/menus/GameSettings.h"
#include "game/services/AchievementTracker.h"
#include "game/services/PlayerProfile.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/LocalPlayer.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tests/support/platform/StandInStore.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

// A fresh profile, the notice setting as asked, and a game service the player is signed in to,
// whose reports file counts what the tracker reported.
class AchievementTrackerTest : public testing::Test {
protected:
    // The store member is constructed before this body runs, so it is already in place when the
    // player signs in. The closing Pump lets sign-in work finish before the test body starts.
    AchievementTrackerTest() {
        PlayerProfile::Instance().Achievements = {};
        GameSettings::Instance().SetAchievementNotices(true);
        platform::LocalPlayer::Local().SetAuthenticateHandler([](auto, auto) {});
        Pump();
    }
    // The settings outlive the test, and the notice test's last case leaves notices off; without
    // this, later tests would inherit that.
    ~AchievementTrackerTest() override { GameSettings::Instance().SetAchievementNotices(true); }

    // The order matters: waiting first lets the player's work finish, so that anything it has put
    // on the main queue is there for Drain to run.
    static void Pump() {
        platform::LocalPlayer::Local().WaitIdle();
        platform::MainQueue::Shared().Drain();
    }
    // Returns the first word of each finished line, in file order. A missing file gives an empty
    // list, and trailing text without a newline is dropped.
    std::vector<std::string> Reports() const {
        Pump();
        const auto bytes = store.Store().Read(platform::LocalPlayer::ReportsFile);
        std::vector<std::string> lines;
        std::string line;
        for (const std::uint8_t b : bytes.value_or(std::vector<std::uint8_t>{})) {
            if (b == '\n') {
                // With no space in the line, find returns npos and substr keeps the whole line.
                lines.push_back(line.substr(0, line.find(' ')));
                line.clear();
            } else {
                line.push_back(static_cast<char>(b));
            }
        }
        return lines;
    }
    static std::string Id(std::int32_t n) { return ContentNames::AchievementIdPrefix + std::to_string(n); }

    testsupport::StandInStore store;
};

TEST_F(AchievementTrackerTest, ANoticeOnlyForANewUnlockWithNoticesOn) {
    struct Case {
        bool notices;
        bool alreadyHeld;
        bool queued;
    };
    // Of the four combinations, only notices on with the achievement not yet held queues a notice.
    // The profile flag must end up set in all four.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                         Case{false, true, false}}) {
        // A tracker per case keeps a pending or current notice, and the memory of what was
        // unlocked, from leaking into the next case.
        AchievementTracker tracker;
        PlayerProfile::Instance().Achievements = {};
        PlayerProfile::Instance().Achievements[12] = c.alreadyHeld;
        GameSettings::Instance().SetAchievementNotices(c.notices);
        tracker.Unlock(12);
        EXPECT_EQ(tracker.IsNoticePending(12), c.queued) << c.notices << c.alreadyHeld;
        EXPECT_TRUE(PlayerProfile::Instance().Achievements[12]);
        // One step moves the pending notice to the current one; -1 means that none is showing.
        tracker.Update(0.1f);
        EXPECT_EQ(tracker.CurrentNotice(), c.queued ? 12 : -1);
    }
    // Valid numbers run from 0 to 41, so these are the nearest values outside each end.
    EXPECT_THROW(AchievementTracker().Unlock(42), fw::IndexOutOfRangeError);
    EXPECT_THROW(AchievementTracker().Unlock(-1), fw::IndexOutOfRangeError);
}

TEST_F(AchievementTrackerTest, EachAchievementIsReportedOncePerRunOfTheProgram) {
    {
        AchievementTracker tracker;
        tracker.Unlock(5);
        tracker.Unlock(5);
        tracker.Unlock(6);
        // MarkUnlocked sends no report itself, and it also keeps the following Unlock(7) from
        // sending one: 7 is absent from the reports below.
        tracker.MarkUnlocked(7);
        tracker.Unlock(7);
        EXPECT_FALSE(tracker.IsNoticePending(7)) << "marked in the profile without a notice";
    }
    EXPECT_EQ(Reports(), (std::vector<std::string>{Id(5), Id(6)}));
    // The next run of the program reports an achievement the profile already holds once more,
    // without a second notice.
    AchievementTracker nextRun;
    nextRun.Unlock(5);
    nextRun.Unlock(5);
    EXPECT_FALSE(nextRun.IsNoticePending(5));
    // Reports are appended, so the first tracker's two lines remain and the second tracker adds a
    // single 5 despite two unlocks.
    EXPECT_EQ(Reports(), (std::vector<std::string>{Id(5), Id(6), Id(5)}));
}

// The lower number shows first, whatever the order of the calls: 30 is unlocked before 4, yet 4
// leads.
TEST_F(AchievementTrackerTest, TwoUnlocksInOneStepShowInOrderThreeSecondsEach) {
    AchievementTracker tracker;
    tracker.Unlock(30);
    tracker.Unlock(4);
    std::vector<std::int32_t> shown;
    // Quarter seconds add up exactly.
    for (int step = 0; step < 40; ++step) {
        // The Update that brings a notice up leaves its timer at 0, so 12 steps show it and the
        // 13th reports -1. The next notice appears only on the step after that.
        tracker.Update(0.25f);
        shown.push_back(tracker.CurrentNotice());
    }
    std::vector<std::int32_t> expected;
    for (const std::int32_t n : {4, 30}) {
        expected.insert(expected.end(), 12, n);  // 0 .. 2.75 s
        expected.push_back(-1);                  // 3.0 s: gone
    }
    // Two notices fill 2 * 13 = 26 steps, leaving 14 empty ones of the 40.
    expected.insert(expected.end(), 40 - expected.size(), -1);
    EXPECT_EQ(shown, expected);
}

TEST_F(AchievementTrackerTest, ListOrderAndHiddenFlags) {
    AchievementTracker tracker;
    for (std::int32_t row = 0; row < AchievementTracker::AchievementCount; ++row) {
        EXPECT_EQ(tracker.GetListOrderEntry(row), row);
    }
    EXPECT_THROW(tracker.GetListOrderEntry(42), fw::IndexOutOfRangeError);
    std::vector<std::int32_t> hidden;
    for (std::int32_t n = 0; n < AchievementTracker::AchievementCount; ++n) {
        if (tracker.GetHiddenFlags()[static_cast<std::size_t>(n)]) {
            hidden.push_back(n);
        }
    }
    EXPECT_EQ(hidden, (std::vector<std::int32_t>{10, 11, 20, 26, 32, 33, 36, 37, 38}));
}

// The notice drawn from the catalog's sheet (3, 3) and font, as the game loads them from its bundle.
class AchievementNoticeDrawTest : public testsupport::ContentDeviceFixture {
protected:
    // The base fixture must come first, since the bundle, services and device are used below. The
    // files must be in the bundle before the catalog loads the sheet and fonts.
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        bundle_.Write(root + ContentNames::AtlasSheetName(3, 3) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        for (const char* font : {ContentNames::AuxiliaryFontName, ContentNames::MainFontName,
                                 ContentNames::MainFontAppendName}) {
            bundle_.Write(root + ContentNames::FontPageName(font, 0) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
            testsupport::FontFileWriter::Common common;
            common.lineHeight = 10;
            common.pageCount = 1;
            // The texts are placeholders ("???") until a language loads: a wide '?' makes the box wider
            // than its two caps.
            bundle_.Write(ContentNames::FontFilePath(font), testsupport::FontFileWriter()
                                                                .AddCommon(common)
                                                                .AddPages({"p.png"})
                                                                .AddChars({{'?', 0, 0, 5, 8, 0, 1, 100, 0, 15}})
                                                                .Bytes());
        }
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(AchievementTracker::NoticeSheet, AchievementTracker::NoticeSet);
        catalog.LoadFonts();
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        // The notice draws into the 480x270 sprite layer.
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        // The command list is global; leftovers from another test would upset the exact count of
        // text commands.
        DrawCommandList::Instance().Clear();
        PlayerProfile::Instance().Achievements = {};
        GameSettings::Instance().SetAchievementNotices(true);
    }
    // Releases the batch and unbinds the layer before dropping it, and unloads the catalog while
    // the base fixture is still up.
    void TearDown() override {
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        DrawCommandList::Instance().Clear();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    // Quads are read between Begin and End, while they are still queued. The text is not among
    // them: it goes to the DrawCommandList.
    std::vector<testsupport::QueuedQuad> Draw() {
        batch->Begin();
        tracker.Draw(*batch);
        std::vector<testsupport::QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    testsupport::StandInStore store;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
    // Constructed with the fixture, before SetUp loads any content, so its constructor cannot
    // depend on the sheet or fonts.
    AchievementTracker tracker;
};

TEST_F(AchievementNoticeDrawTest, TheNoticeFadesAndIsHalfVisibleAtTwoPointSevenFiveSeconds) {
    EXPECT_TRUE(Draw().empty()) << "nothing shows before an unlock";
    tracker.Unlock(9);
    // This step only brings the notice up at timer 0; the 11 steps below then add 11 * 0.25 = 2.75
    // s.
    tracker.Update(0.25f);
    for (int step = 0; step < 11; ++step) {
        tracker.Update(0.25f);
    }
    ASSERT_EQ(tracker.NoticeTimer(), 2.75f);
    const std::vector<testsupport::QueuedQuad> quads = Draw();

    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    const std::int32_t width =
        static_cast<std::int32_t>(font->MeasureString("???", 0, 0, false, TextRenderer::NoLimits, 1.0f).X) + 50;
    // The caps take 60 + 25 = 85 pixels, so a narrower box would leave the middle piece without a
    // positive width.
    ASSERT_GT(width, AchievementTracker::LeftCap.Width + AchievementTracker::RightCap.Width);
    const std::int32_t left = (480 - width) / 2;
    const fw::IntRect icon = SpriteAtlasCatalog::Instance().GetAchievementIcons()[9][0];
    // Listed in drawing order, which the index-by-index comparison also checks. For a width of
    // 350, left is 65, the middle covers 125 to 390 and the right cap 390 to 415, so the pieces
    // meet without a gap.
    const std::vector<std::pair<fw::IntRect, fw::IntRect>> expected = {
        {fw::IntRect(72, 206, 336, 64), AchievementTracker::Backdrop},
        {fw::IntRect(left + 60, 226, width - 85, 38), AchievementTracker::Middle},
        {fw::IntRect(left + 5, 229, icon.Width, icon.Height), icon},
        {fw::IntRect(left, 226, 60, 38), AchievementTracker::LeftCap},
        {fw::IntRect(left + width - 25, 226, 25, 38), AchievementTracker::RightCap},
    };
    // An assertion rather than an expectation, because the loop below indexes expected by the quad
    // count.
    ASSERT_EQ(quads.size(), expected.size());
    const auto sheet = SpriteAtlasCatalog::Instance().GetTexture(3, 3);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].Texture, sheet.get()) << i;
        EXPECT_EQ(quads[i].Destination(), expected[i].first) << i;
        EXPECT_EQ(quads[i].Source(), expected[i].second) << i;
        EXPECT_EQ(quads[i].Colour, fw::PackedColor::White * 0.5f) << i;
    }
    // Title then name, three glyphs each, in their colours at half alpha.
    const auto commands = DrawCommandList::Instance().Commands();
    ASSERT_EQ(commands.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(commands[i].colour,
                  (i < 3 ? AchievementTracker::TitleColour : AchievementTracker::NameColour) * 0.5f)
            << i;
    }
    // The title's line at y 231 (the glyph sits its own offset of one text-layer pixel lower), the
    // name's at 244.
    EXPECT_EQ(commands[0].position.Y, 231.0f * TextRenderer::TextLayerFactor + 1.0f);
    // Command 3 is the first glyph of the name, after the title's three.
    EXPECT_EQ(commands[3].position.Y, 244.0f * TextRenderer::TextLayerFactor + 1.0f);
    EXPECT_EQ(commands[0].position.X, static_cast<float>(left + 40) * TextRenderer::TextLayerFactor);

    // The twelfth quarter second brings the timer to 3.0, where the notice ends instead of being
    // drawn at zero alpha.
    tracker.Update(0.25f);
    EXPECT_EQ(tracker.CurrentNotice(), -1);
    EXPECT_TRUE(Draw().empty()) << "gone at 3 s";
}

// Alpha climbs over the first 0.5 s, stays at 1 until 2.5 s and falls to 0 at 3 s. The midpoints
// give one half: 0.25 / 0.5 on the way up and (3 - 2.75) / 0.5 on the way down.
TEST(AchievementNotice, AlphaRisesHoldsAndFades) {
    struct Case {
        float timer;
        float alpha;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{0.5f, 1.0f}, Case{2.49f, 1.0f},
                         Case{2.5f, 1.0f}, Case{2.75f, 0.5f}, Case{3.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(AchievementTracker::NoticeAlpha(c.timer), c.alpha) << c.timer;
    }
}

}  // namespace
}  // namespace game
