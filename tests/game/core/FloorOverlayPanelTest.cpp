#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/FloorOverlayPanel.h"
#include "game/floors/Room.h"
#include "game/world/Player.h"
#include "tests/support/game/FakeGameSeams.h"
#include "tests/support/game/SpriteLayerTest.h"

namespace game {
namespace {

using P = FloorOverlayPanel;
using testsupport::QueuedQuad;

// The room's origin on the game screen, with fractions that the draw truncates.
constexpr float OriginX = 72.9f;
constexpr float OriginY = 15.7f;
constexpr std::int32_t Ox = 72;
constexpr std::int32_t Oy = 15;

// The panel over fake neighbours, its draws read as the quads it queued.
class FloorOverlayPanelTest : public testsupport::SpriteLayerTest {
protected:
    void SetUp() override {
        SpriteLayerTest::SetUp();
        sheet = MakeSheet();
        fakes.content.textures[{P::SheetIndex, P::SheetSet}] = sheet;
    }
    void TearDown() override {
        sheet.reset();
        fakes.content.textures.clear();
        SpriteLayerTest::TearDown();
    }

    std::vector<QueuedQuad> Draw() {
        return QueuedBy([&](fw::QuadBatch& b) { panel.Draw(b, OriginX, OriginY); });
    }
    void Updates(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            panel.Update(dt);
        }
    }
    int CountCalls(const std::string& call) const {
        int count = 0;
        for (const std::string& c : fakes.trace.Calls()) {
            count += c == call ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<fw::Texture2DObject> sheet;
    testsupport::FakeGameSeams fakes;
    FloorOverlayPanel panel{fakes.Seams()};
};

TEST_F(FloorOverlayPanelTest, StartsIdleAndDrawsNothing) {
    EXPECT_TRUE(panel.IsOpenSettled());
    EXPECT_FALSE(panel.IsClosedSettled());
    EXPECT_FALSE(panel.IsArrivalBeamEarly());
    EXPECT_TRUE(Draw().empty());
}

// The wipe's edge bar and block after 0.1 s of each sweep, and at its first instant (a closing to the
// left starts with the bar just outside the room and the block beyond it).
TEST_F(FloorOverlayPanelTest, WipePositionsBySideAndState) {
    struct Case {
        const char* name;
        bool opening;
        std::int32_t side;
        float elapsed;
        fw::IntRect bar;
        bool mirrored;
        fw::IntRect block;
    };
    const Case cases[] = {
        {"left closing at start", false, P::Left, 0.0f, {336, 0, 64, 240}, false, {385, 0, 672, 240}},
        {"left closing", false, P::Left, 0.1f, {166, 0, 64, 240}, false, {215, 0, 672, 240}},
        {"left opening", true, P::Left, 0.1f, {150, 0, 64, 240}, true, {-521, 0, 672, 240}},
        {"right closing", false, P::Right, 0.1f, {106, 0, 64, 240}, true, {-565, 0, 672, 240}},
        {"right opening", true, P::Right, 0.1f, {122, 0, 64, 240}, false, {171, 0, 672, 240}},
        {"top closing", false, P::Top, 0.1f, {0, 112, 336, 64}, true, {0, 161, 336, 480}},
        {"top opening", true, P::Top, 0.1f, {0, 96, 336, 64}, false, {0, -383, 336, 480}},
        {"bottom closing", false, P::Bottom, 0.1f, {0, 64, 336, 64}, false, {0, -415, 336, 480}},
        {"bottom opening at start", true, P::Bottom, 0.0f, {0, -48, 336, 64}, true, {0, 1, 336, 480}},
        {"bottom opening", true, P::Bottom, 0.1f, {0, 80, 336, 64}, true, {0, 129, 336, 480}},
        {"unknown side", false, 3, 0.1f, {0, 0, 336, 64}, false, {0, -479, 336, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opening) {
            panel.Open(c.side, {100, 100}, 0.0f);
        } else {
            panel.Close(c.side, {100, 100}, 0.0f);
        }
        if (c.elapsed > 0.0f) {
            panel.Update(c.elapsed);
        }
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_EQ(quads.size(), 3u) << "bar, block and door frame";
        const bool horizontal = c.side == P::Left || c.side == P::Right;
        const fw::IntRect bar(c.bar.X + Ox, c.bar.Y + Oy, c.bar.Width, c.bar.Height);
        EXPECT_EQ(quads[0].Destination(), bar);
        EXPECT_EQ(quads[0].Source(), P::WipeBars()[horizontal ? 2 : 0]);
        EXPECT_EQ(horizontal ? quads[0].MirroredX() : quads[0].MirroredY(), c.mirrored);
        EXPECT_EQ(quads[1].Destination(), fw::IntRect(c.block.X + Ox, c.block.Y + Oy, c.block.Width, c.block.Height));
        EXPECT_EQ(quads[1].Source(), P::WipeBars()[horizontal ? 3 : 1]);
    }
}

// A closing becomes settled only once both the wipe (0.225 s plus one step) and the six-frame door
// animation have ended; the opening ends the same way in the idle state.
TEST_F(FloorOverlayPanelTest, ClosingSettlesAfterWipeAndDoorAnimation) {
    const float step = 1.0f / 60.0f;
    panel.Close(P::Right, {320, 112}, 20.0f);
    int updates = 0;
    while (!panel.IsClosedSettled() && updates < 100) {
        panel.Update(step);
        ++updates;
        if (updates == 15) {
            // 14 steps pass 0.225 s (closed, first step); the next one settles the wipe.
            const std::vector<QueuedQuad> quads = Draw();
            ASSERT_FALSE(quads.empty());
            EXPECT_EQ(quads[0].Destination(), fw::IntRect(Ox, Oy, 336, 240));
            EXPECT_EQ(quads[0].Source(), P::WipeBars()[3]);
        }
    }
    // Six frames of 0.08 s: the door animation ends on the step that passes 0.48 s.
    EXPECT_EQ(updates, 29);
    EXPECT_FALSE(panel.IsOpenSettled());

    panel.Open(P::Left, {0, 112}, 20.0f);
    EXPECT_FALSE(panel.IsOpenSettled());
    Updates(29, step);
    EXPECT_TRUE(panel.IsOpenSettled());
    EXPECT_TRUE(Draw().empty());
}

TEST_F(FloorOverlayPanelTest, ClosingWithoutASideSettlesAtOnce) {
    panel.Close(0, {50, 60}, 3.0f);
    EXPECT_TRUE(panel.IsClosedSettled());
    const std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(Ox, Oy, 336, 240));
}

// Door frames by side and phase: the first two at the door, later ones shifted to where the player
// crossed (trunc(offset) - 24 along the door), from the phase's row, mirrored as the side asks.
TEST_F(FloorOverlayPanelTest, DoorFramesAndFlips) {
    struct Case {
        std::int32_t side;
        std::int32_t phase;
        fw::IntPoint2 atFrame0;
        fw::IntPoint2 atFrame2;
        std::int32_t row;
        bool mirroredX;
        bool mirroredY;
    };
    const fw::IntPoint2 anchor{160, 112};
    // crossOffset 40.7 gives a shift of 16.
    const Case cases[] = {
        {P::Left, P::Leaving, {160, 112}, {160, 128}, 416, false, false},
        {P::Left, P::Entering, {128, 112}, {128, 128}, 512, true, false},
        {P::Right, P::Leaving, {128, 112}, {128, 128}, 416, true, false},
        {P::Right, P::Entering, {160, 112}, {160, 128}, 512, false, false},
        {P::Top, P::Leaving, {160, 112}, {176, 112}, 464, false, false},
        {P::Top, P::Entering, {160, 80}, {176, 80}, 560, false, true},
        {P::Bottom, P::Leaving, {160, 80}, {176, 80}, 464, false, true},
        {P::Bottom, P::Entering, {160, 112}, {176, 112}, 560, false, false},
        {5, P::Leaving, {0, 0}, {0, 0}, 416, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " phase " << c.phase);
        if (c.phase == P::Entering) {
            panel.Open(c.side, anchor, 40.7f);
        } else {
            panel.Close(c.side, anchor, 40.7f);
        }
        for (const std::int32_t frame : {0, 2}) {
            if (frame == 2) {
                Updates(2, P::DoorFrameSeconds);
            }
            const QueuedQuad door = Draw().back();
            const fw::IntPoint2 at = frame == 0 ? c.atFrame0 : c.atFrame2;
            EXPECT_EQ(door.Destination(), fw::IntRect(at.X + Ox, at.Y + Oy, 48, 48)) << "frame " << frame;
            EXPECT_EQ(door.Source(), fw::IntRect(1696 + 48 * frame, c.row, 48, 48));
            EXPECT_EQ(door.MirroredX(), c.mirroredX);
            EXPECT_EQ(door.MirroredY(), c.mirroredY);
        }
    }
}

// A long step still moves each animation by one frame, and the door timer keeps what is left over.
TEST_F(FloorOverlayPanelTest, OneFramePerUpdateWithALongStep) {
    panel.Close(P::Top, {160, 0}, 24.0f);
    panel.Update(1.0f);
    EXPECT_EQ(Draw().back().Source(), P::DoorFrame(2, P::Leaving, 1));
    EXPECT_FALSE(panel.IsClosedSettled());
    for (std::int32_t frame = 2; frame < P::DoorFrameCount; ++frame) {
        panel.Update(0.0f);
        EXPECT_EQ(Draw().back().Source(), P::DoorFrame(2, P::Leaving, frame));
    }
    panel.Update(0.0f);
    EXPECT_TRUE(panel.IsClosedSettled());

    panel.Open(0, {200, 200}, 0.0f);
    panel.Update(1.0f);
    EXPECT_EQ(Draw().back().Source(), P::BeamFrame(1));
}

// An arrival shows the beam at the anchor for nine steps with the frame's foot on the anchor; the
// arrival event runs once, on the update that reaches step 2, and lands the player in the room.
TEST_F(FloorOverlayPanelTest, ArrivalBeamAndItsEvent) {
    Room room;
    Player player(100.0f, 100.0f);
    fakes.floors.room = &room;
    fakes.floors.player = &player;
    panel.Open(0, {200, 180}, 0.0f);
    for (std::int32_t step = 0; step < P::BeamStepCount; ++step) {
        SCOPED_TRACE(step);
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].Destination(), fw::IntRect(200 + Ox - 35, 180 + Oy - 231, 64, 240));
        EXPECT_EQ(quads[0].Source(), fw::IntRect(400 + 64 * step, 1568, 64, 240));
        EXPECT_EQ(panel.IsArrivalBeamEarly(), step < 6);
        EXPECT_EQ(CountCalls("PlaySound 94"), step >= 2 ? 1 : 0);
        panel.Update(P::BeamStepSeconds);
    }
    EXPECT_TRUE(panel.IsOpenSettled());
    EXPECT_FALSE(panel.IsArrivalBeamEarly());
    EXPECT_TRUE(Draw().empty());
    const std::vector<std::string> calls = fakes.trace.Calls();
    EXPECT_EQ(calls, (std::vector<std::string>{"PlaySound 94", "TriggerShake 2 1 0 (0, 1)", "NotifyCurrentRoomObjects",
                                               "OnLanded 1 0 1260"}));
}

TEST_F(FloorOverlayPanelTest, ArrivalWithoutAPlayerLandsNobody) {
    panel.Open(0, {10, 10}, 0.0f);
    Updates(P::BeamStepCount, P::BeamStepSeconds);
    EXPECT_EQ(fakes.trace.Calls(),
              (std::vector<std::string>{"PlaySound 94", "TriggerShake 2 1 0 (0, 1)", "NotifyCurrentRoomObjects"}));
}

// In the guided introduction (game mode 4) a floor start shows nothing at all.
TEST_F(FloorOverlayPanelTest, NoBeamInTheIntroduction) {
    fakes.services.gameMode = 4;
    panel.Open(0, {200, 180}, 0.0f);
    EXPECT_TRUE(panel.IsOpenSettled());
    EXPECT_FALSE(panel.IsArrivalBeamEarly());
    EXPECT_TRUE(Draw().empty());
    Updates(10, P::BeamStepSeconds);
    EXPECT_TRUE(fakes.trace.Calls().empty());
}

// Between runs (game mode 1) the cover and the vertical wipe span three rooms and no door animation
// is drawn.
TEST_F(FloorOverlayPanelTest, BetweenRunsTheCoverIsThreeRoomsWide) {
    fakes.services.gameMode = 1;
    panel.Close(P::Bottom, {160, 224}, 24.0f);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t shift = i == 0 ? 0 : i == 1 ? -336 : 336;
        EXPECT_EQ(quads[i].Destination(), fw::IntRect(Ox + shift, -64 + Oy, 336, 64));
        EXPECT_EQ(quads[i].Source(), P::WipeBars()[0]);
        EXPECT_EQ(quads[3 + i].Destination(), fw::IntRect(Ox + shift, -64 + Oy - 479, 336, 480));
        EXPECT_EQ(quads[3 + i].Source(), P::WipeBars()[1]);
    }
    Updates(2, 0.2f);
    quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(Ox, Oy, 336, 240));
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(Ox - 336, Oy, 336, 240));
    EXPECT_EQ(quads[2].Destination(), fw::IntRect(Ox + 336, Oy, 336, 240));
}

TEST_F(FloorOverlayPanelTest, WithoutItsSheetNothingIsQueued) {
    fakes.content.textures.clear();
    panel.Close(P::Left, {0, 100}, 0.0f);
    EXPECT_TRUE(Draw().empty());
    panel.Open(0, {10, 10}, 0.0f);
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace game
