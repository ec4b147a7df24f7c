/*
 * Follows a spawn marker that holds an actor back, plays a looping mark during a delay, then an
 * appearance during which the actor is handed over. The first tests step a marker alone, the next
 * run markers in the manager's pool, and the last read the quads and draw calls the manager
 * produces. Time moves only through Update, mostly in steps of one FrameTime, so results can be
 * given as frame numbers. The manager is a singleton, so the drawing fixture clears it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "framework/base/Errors.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ManagerS2.h"
#include "game/data/SpawnMarker.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tests/game/data/ManagerS2Fixture.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game::managertest {
namespace {

using testsupport::QueuedQuad;

// The position has to be set before Start, which derives the delay from it.
std::shared_ptr<TestRoomActor> ActorAt(fw::Vec2f position) {
    auto actor = std::make_shared<TestRoomActor>();
    actor->position = position;
    return actor;
}

// The expected values fit 1 - (d / 134.4) squared: at 67.2 units the ratio is 0.5 and the delay
// 0.75, where a straight fall would give 0.5. From the edge outwards the delay stays at
// ShortestDelay instead of reaching zero.
TEST(SpawnMarker, TheDelayShrinksWithTheDistanceToTheReferencePoint) {
    struct Case {
        const char* name;
        fw::Vec2f position;
        float delay;
        // Set per case, since rounding at the edge may leave the delay a little off ShortestDelay,
        // while the cases on the point and outside must match exactly.
        float tolerance;
    };
    // At 134.4 units the single-precision distance lands a hair inside the circle: an instant either way.
    const Case cases[] = {
        {"on the point", {50.0f, 60.0f}, 1.0f, 0.0f},
        {"half way", {50.0f + 67.2f, 60.0f}, 0.75f, 1e-5f},
        {"at the edge", {50.0f, 60.0f + 134.4f}, SpawnMarker::ShortestDelay, SpawnMarker::ShortestDelay},
        {"just outside", {50.0f, 60.0f + 134.41f}, SpawnMarker::ShortestDelay, 0.0f},
        {"far away", {400.0f, 200.0f}, SpawnMarker::ShortestDelay, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnMarker marker;
        marker.Start(ActorAt(c.position), {50.0f, 60.0f});
        EXPECT_NEAR(marker.Delay(), c.delay, c.tolerance);
        EXPECT_GT(marker.Delay(), 0.0f);
        EXPECT_EQ(marker.Position(), c.position);
        EXPECT_EQ(marker.Frame(), 0);
        EXPECT_TRUE(marker.IsActive());
    }
}

TEST(SpawnMarker, AFarActorAppearsAtOnceAndIsHandedOverOnceOnTheEighthFrame) {
    // At the full radius the delay is so short that the first step already ends it and the
    // appearance starts at once.
    const auto actor = ActorAt({134.4f, 0.0f});
    SpawnMarker marker;
    marker.Start(actor, fw::Vec2f::Zero);
    std::vector<std::int32_t> handedAt;
    std::vector<std::int32_t> frames;
    std::int32_t steps = 0;
    // The cap of 100 steps turns a marker that never finishes into a failed comparison instead of
    // a hang.
    while (marker.IsActive() && steps < 100) {
        ++steps;
        if (const std::shared_ptr<RoomActor> released = marker.Update(SpawnMarker::FrameTime)) {
            EXPECT_EQ(released, actor);
            handedAt.push_back(steps);
        }
        frames.push_back(marker.Frame());
    }
    EXPECT_EQ(handedAt, std::vector<std::int32_t>{8}) << "0.64 s after the start, once";
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
        << "active through frames 9-12, done at 13";
    EXPECT_EQ(marker.Actor(), nullptr);
    // The marker hands the actor over without resetting it. In the manager's test below the actor
    // is reset as it joins the list.
    EXPECT_EQ(actor->resetCount, 0);
}

TEST(SpawnMarker, WhileTheDelayRunsTheMarkLoopsOverFourFrames) {
    SpawnMarker marker;
    marker.Start(ActorAt(fw::Vec2f::Zero), fw::Vec2f::Zero);
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < 6; ++i) {
        // Each step of 0.1 s is longer than a frame of 0.08 s, yet the frame moves by one per
        // call. After six calls 0.4 s of the one second delay are left.
        EXPECT_EQ(marker.Update(0.1f), nullptr);
        frames.push_back(marker.Frame());
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 0, 1, 2}));
    EXPECT_GT(marker.Delay(), 0.0f);

    // The step that ends the delay restarts the frames for the appearance, then advances one.
    std::int32_t steps = 0;
    // About four more steps use up the delay. The actor is still not released on the step that
    // ends it, because the appearance has only begun; the count of 20 bounds the loop.
    do {
        EXPECT_EQ(marker.Update(0.1f), nullptr);
    } while (marker.Delay() > 0.0f && ++steps < 20);
    EXPECT_EQ(marker.Frame(), 1);
}

TEST(SpawnMarker, CancellingEndsTheHeldActorButNotOneAlreadyHandedOver) {
    const auto waiting = ActorAt(fw::Vec2f::Zero);
    SpawnMarker marker;
    // An actor on the reference point gets the full delay of one second, so it is still held when
    // Cancel comes after 0.1 s.
    marker.Start(waiting, fw::Vec2f::Zero);
    marker.Update(0.1f);
    marker.Cancel();
    EXPECT_EQ(waiting->resetCount, 1);
    EXPECT_FALSE(waiting->resetLive);
    EXPECT_EQ(waiting->resetRoom, nullptr);
    EXPECT_EQ(waiting->resetKeep, 0);
    EXPECT_EQ(marker.Actor(), nullptr);
    EXPECT_EQ(marker.Frame(), 0);
    EXPECT_FALSE(marker.Sound().HasHandle());
    EXPECT_TRUE(marker.IsActive()) << "a cancelled marker waits to be recycled at frame 0";

    const auto handed = ActorAt({500.0f, 0.0f});
    // The same marker is started again after its cancellation, as happens when a marker is reused.
    marker.Start(handed, fw::Vec2f::Zero);
    // The hand-over falls on the eighth step, so after nine the marker no longer holds the actor
    // and Cancel has nothing to reset.
    for (std::int32_t i = 0; i < 9; ++i) {
        marker.Update(SpawnMarker::FrameTime);
    }
    marker.Cancel();
    EXPECT_EQ(handed->resetCount, 0) << "the actor is in the fight by now";
}

class ManagerMarkers : public ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // The manager's Update takes a player, so one is made for each test and released before
        // the base fixture is torn down.
        player = std::make_unique<Player>(0.0f, 0.0f);
    }
    void TearDown() override {
        player.reset();
        ManagerFixture::TearDown();
    }
    std::unique_ptr<Player> player;
};

TEST_F(ManagerMarkers, AMarkerHandsItsActorToTheListAndIsRecycledAtTheEndOfItsFrames) {
    const auto far = Make("far");
    // At 300 units the actor lies well outside the 134.4 radius, so its marker appears at once
    // while the near one is still waiting.
    far->position = {300.0f, 0.0f};
    const auto near = Make("near");
    ASSERT_TRUE(Manager().SpawnMarker(far, fw::Vec2f::Zero));
    ASSERT_TRUE(Manager().SpawnMarker(near, fw::Vec2f::Zero));
    EXPECT_EQ(Manager().MarkerCount(), 2);

    for (std::int32_t i = 0; i < 8; ++i) {
        Manager().Update(room, *player, SpawnMarker::FrameTime);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"far"});
    // The actor joins the list live, with the room that was passed to Update. A cancelled actor is
    // reset with live false and no room instead.
    EXPECT_TRUE(far->resetLive);
    EXPECT_EQ(far->resetRoom, &room);
    EXPECT_EQ(far->resetKeep, 1);
    EXPECT_EQ(near->resetCount, 0);

    // Eight steps and five more make the thirteen frames after which a marker is done.
    for (std::int32_t i = 0; i < 5; ++i) {
        Manager().Update(room, *player, SpawnMarker::FrameTime);
    }
    EXPECT_EQ(Manager().MarkerCount(), 1) << "the far marker reached frame 13";
    EXPECT_EQ(Manager().MarkerAt(0).Actor(), near) << "the one still waiting moved down";
    // Slots past the count can still be read up to the size of the pool, which is how a leftover
    // reference to the actor would show.
    EXPECT_EQ(Manager().MarkerAt(1).Actor(), nullptr) << "the recycled marker holds nothing";
    EXPECT_EQ(Names(), std::vector<std::string>{"far"}) << "handed over once";
}

TEST_F(ManagerMarkers, ThePoolHoldsThirtyMarkersAndClearingCancelsThem) {
    std::vector<std::shared_ptr<LoggingActor>> waiting;
    for (std::int32_t i = 0; i < ManagerS2::MaxMarkers; ++i) {
        waiting.push_back(Make("w"));
        ASSERT_TRUE(Manager().SpawnMarker(waiting.back(), fw::Vec2f::Zero));
    }
    const auto extra = Make("extra");
    // A refused marker must leave its actor alone: extra has no reset even after the pool is
    // cleared below.
    EXPECT_FALSE(Manager().SpawnMarker(extra, fw::Vec2f::Zero)) << "the room keeps the refused actor";
    EXPECT_EQ(Manager().MarkerCount(), 30);
    EXPECT_FALSE(Manager().SpawnMarker(nullptr, fw::Vec2f::Zero));

    Manager().ClearMarkers();
    EXPECT_EQ(Manager().MarkerCount(), 0);
    EXPECT_EQ(waiting.front()->resetCount, 1);
    EXPECT_FALSE(waiting.back()->resetLive);
    EXPECT_EQ(extra->resetCount, 0);
    // Thirty markers fill indices 0 to 29. The bound is the pool size and not the count, which is
    // zero here.
    EXPECT_THROW(Manager().MarkerAt(30), fw::IndexOutOfRangeError);
}

// The manager's draw passes into a real sprite batch on headless GL, with the marker sheet (set 3,
// sheet 0) loaded through the game's atlas catalog.
class ManagerDraw : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // The sheet has to be in the bundle before EnsureTexture asks for it. The name takes the
        // set first and then the sheet, while EnsureTexture and GetTexture take the sheet first.
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, 0) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(
                          0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(0, 3);
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
    }
    // The manager lets go of its actors first. The layer is unbound before it is released, and the
    // batch and the catalog's textures go before the base fixture takes down the device they were
    // made with.
    void TearDown() override {
        ManagerS2::Instance().ClearActors();
        ManagerS2::Instance().ClearMarkers();
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    template <typename DrawFn>
    std::vector<QueuedQuad> QueuedBy(DrawFn&& draw) {
        return testsupport::QueueAndRead(*batch, draw);
    }

    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
    // The logging actors write into this vector, and the singleton manager can still hold them
    // when a test body ends. TearDown clears the actors while the vector still exists.
    std::vector<std::string> log;
};

TEST_F(ManagerDraw, AWaitingMarkerDrawsTheLoopAndAnAppearingOneTheAppearance) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    ManagerS2& manager = ManagerS2::Instance();
    Room room;
    // This actor is about 65 units from the reference point, which gives a delay of about 0.77 s.
    // Two steps of 0.08 s leave it waiting, while the second actor is far outside the radius.
    ASSERT_TRUE(manager.SpawnMarker(ActorAt({40.7f, 50.2f}), fw::Vec2f::Zero));
    ASSERT_TRUE(manager.SpawnMarker(ActorAt({300.0f, 100.0f}), fw::Vec2f::Zero));
    // The near marker waits on loop frame 2; the far one appears, on frame 2 of the appearance.
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.ClearRunSnapshot();
    profile.GameMode = 2;
    Player player(0.0f, 0.0f);
    manager.Update(room, player, SpawnMarker::FrameTime);
    manager.Update(room, player, SpawnMarker::FrameTime);

    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { manager.DrawActors(b, {10.0f, 5.5f}, false); });
    ASSERT_EQ(quads.size(), 2u);
    const fw::Vec2f origin = catalog.GetStrip32Origin();
    const auto at = [&](std::int32_t x, std::int32_t y, const fw::IntRect& source) {
        return fw::IntRect(x - static_cast<std::int32_t>(origin.X), y - static_cast<std::int32_t>(origin.Y),
                           source.Width, source.Height);
    };
    // Markers draw from the last in use to the first.
    const fw::IntRect appearing = catalog.GetStrip32Frames(false)[2];
    EXPECT_EQ(quads[0].Source(), appearing);
    // 10 + 300 is 310, and 5.5 + 100 is 105.5, cut to 105.
    EXPECT_EQ(quads[0].Destination(), at(310, 105, appearing));
    const fw::IntRect waitingFrame = catalog.GetStrip32Frames(true)[2];
    EXPECT_EQ(quads[1].Source(), waitingFrame);
    // 10 + 40.7 and 5.5 + 50.2 give 50.7 and 55.7. Rounding would give 51 and 56, so the numbers
    // tell cutting from rounding.
    EXPECT_EQ(quads[1].Destination(), at(50, 55, waitingFrame)) << "the integer part of offset + position";
    EXPECT_EQ(quads[1].Colour, fw::PackedColor::White);
    EXPECT_EQ(quads[1].Texture, catalog.GetTexture(0, 3).get());

    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { manager.DrawActors(b, {}, true); }).empty())
        << "the large pass draws no markers";
}

TEST_F(ManagerDraw, ThePassesDrawTheirCategoryGroupsInListOrder) {
    ManagerS2& manager = ManagerS2::Instance();
    Room room;
    // The large pass takes categories 1 and 4, the other pass 0 and -1. Mixing them in the list
    // shows that each pass keeps list order within its group.
    const std::vector<std::pair<std::string, std::int32_t>> listed = {{"small", 0}, {"large", 1}, {"odd", -1}, {"big", 4}};
    for (const auto& [name, category] : listed) {
        auto actor = std::make_shared<LoggingActor>(name, log);
        actor->category = category;
        ASSERT_TRUE(manager.AddActor(actor, &room, 0));
    }
    // Drops whatever adding the actors has logged, so that the comparison sees the draw calls
    // alone.
    log.clear();
    // The returned quads are ignored, as the helper serves here to supply a batch to draw into.
    // Overlays and extras are not split by category: the four actors appear in list order.
    QueuedBy([&](fw::QuadBatch& b) {
        manager.DrawActors(b, {3.0f, 4.0f}, true);
        manager.DrawActors(b, {5.0f, 6.0f}, false);
        manager.DrawOverlays(b, {7.0f, 8.0f});
        manager.DrawExtra(b, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    });
    EXPECT_EQ(log, (std::vector<std::string>{
                       "large draw 3,4", "big draw 3,4", "small draw 5,6", "odd draw 5,6",
                       "small overlay 7,8", "large overlay 7,8", "odd overlay 7,8", "big overlay 7,8",
                       "small extra 1,2 3,4 5,6", "large extra 1,2 3,4 5,6", "odd extra 1,2 3,4 5,6",
                       "big extra 1,2 3,4 5,6"}));
}

}  // namespace
}  // namespace game::managertest
