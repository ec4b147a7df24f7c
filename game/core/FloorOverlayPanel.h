#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

class CoreContentSeam;
class FloorsSeam;
class ServicesSeam;
class WorldSeam;
struct GameSeams;

// The room-change overlay drawn over the 336x240 room area. Three clocks of its own:
// - a wipe: leaving through a door, an edge bar with a solid block behind it sweeps across the room
//   in the direction of travel until the room is covered (closing); after the room switch the sweep
//   goes on and uncovers the new room (opening); 0.225 s each;
// - a six-frame door animation (one frame every 0.08 s) beside the door left or entered;
// - a nine-step arrival beam (one step every 0.05 s) at the arrival point when a floor starts or
//   after a room change without a wipe; on its second step the arrival event runs (a sound, a shake,
//   the room's objects told, the player landed).
// The floor switches rooms once IsClosedSettled and hides the player while IsArrivalBeamEarly.
// Coordinates are room-local; Draw takes the room's on-screen origin. The profile's game mode steers
// two cases: in the area between runs (mode 1) the cover spans three rooms and no door animation
// shows; in the guided introduction (mode 4) a floor start shows no beam.
//
// Main thread only, from the fixed-step update and the draw.
class FloorOverlayPanel {
public:
    static constexpr float WipeSeconds = 0.225f;
    static constexpr float DoorFrameSeconds = 0.08f;
    static constexpr float BeamStepSeconds = 0.05f;
    static constexpr std::int32_t DoorFrameCount = 6;
    static constexpr std::int32_t BeamStepCount = 9;
    static constexpr std::int32_t ArrivalStep = 2;
    static constexpr std::int32_t ArrivalSound = 94;
    static constexpr std::int32_t RoomWidth = 336;
    static constexpr std::int32_t RoomHeight = 240;
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 0;
    // Door sides.
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Right = 2;
    static constexpr std::int32_t Top = 4;
    static constexpr std::int32_t Bottom = 8;
    // Door animation phases.
    static constexpr std::int32_t Leaving = 0;
    static constexpr std::int32_t Entering = 1;

    static FloorOverlayPanel& Instance();
    explicit FloorOverlayPanel(const GameSeams& seams);
    FloorOverlayPanel(const FloorOverlayPanel&) = delete;
    FloorOverlayPanel& operator=(const FloorOverlayPanel&) = delete;

    // Entering a room through door side (opening wipe and door animation); side 0 is an arrival
    // without a wipe, which shows the beam at anchor. crossOffset is where the player crossed, along
    // the door from the door's position.
    void Open(std::int32_t side, fw::IntPoint2 anchor, float crossOffset);
    // Leaving a room through door side (closing wipe and door animation); side 0 closes at once.
    void Close(std::int32_t side, fw::IntPoint2 anchor, float crossOffset);
    // Advances the three clocks; each moves at most one frame per call.
    void Update(float dt);
    // Queues the overlay's quads, room origin truncated toward zero; between the caller's Begin and End.
    void Draw(fw::QuadBatch& batch, float originX, float originY);

    bool IsClosedSettled() const noexcept { return state_ == Closed && doorFrame_ < 0 && beamStep_ < 0; }
    bool IsOpenSettled() const noexcept { return state_ == Idle && doorFrame_ < 0 && beamStep_ < 0; }
    bool IsArrivalBeamEarly() const noexcept { return static_cast<std::uint32_t>(beamStep_) < 6u; }

    // The art on the sheet: [0] horizontal edge bar, [1] horizontal solid strip, [2] vertical edge bar,
    // [3] vertical solid strip. Each edge bar is solid on the side its block lies and fades out on the
    // other; each strip lies inside its bar's solid part.
    static const std::array<fw::IntRect, 4>& WipeBars() noexcept;
    // sideIndex 0..3 (left, right, top, bottom), phase Leaving or Entering, frame 0..5.
    static fw::IntRect DoorFrame(std::int32_t sideIndex, std::int32_t phase, std::int32_t frame);
    static fw::IntRect BeamFrame(std::int32_t step);

private:
    enum WipeState : std::int32_t { Idle = 0, Opening = 1, Closing = 2, ClosedFirstStep = 3, Closed = 4 };

    void Start(std::int32_t state, std::int32_t side, fw::IntPoint2 anchor, float crossOffset, std::int32_t phase);
    void RunArrivalEvent();
    std::int32_t WipePosition() const;
    using Sheet = std::shared_ptr<fw::Texture2DObject>;
    void DrawCover(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy, bool wide);
    void DrawWipe(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy, bool wide);
    void DrawDoor(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy);

    ServicesSeam* services_;
    FloorsSeam* floors_;
    WorldSeam* world_;
    CoreContentSeam* content_;

    std::int32_t state_ = Idle;
    std::int32_t side_ = 0;
    float wipeTimer_ = 0.0f;
    fw::IntPoint2 anchor_{};
    float crossOffset_ = 0.0f;
    std::int32_t phase_ = Leaving;
    float doorFrameTimer_ = 0.0f;
    std::int32_t doorFrame_ = -1;
    float beamTimer_ = 0.0f;
    std::int32_t beamStep_ = -1;
};

}  // namespace game
