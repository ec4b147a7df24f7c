#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

// The loading indicator: a small animated sprite in the lower right corner that turns about its
// bottom centre while something loads. The game object runs it during the start-up load, and the
// screen transition once a covered load has taken a second. No input, no sound.
class OverlayScreen {
public:
    static constexpr std::int32_t FrameCount = 5;
    static constexpr float FrameSeconds = 0.1f;
    // Where the sheet holds the frames: atlas set 3, texture 1, frame i at (18 i, 0, 18, 16).
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 1;
    static constexpr std::int32_t FrameWidth = 18;
    static constexpr std::int32_t FrameHeight = 16;
    // The bottom centre of the sprite on the screen.
    static constexpr std::int32_t ScreenX = 440;
    static constexpr std::int32_t ScreenY = 234;

    static OverlayScreen& Instance();
    OverlayScreen();

    // One frame step at most per update (the timer keeps the rest); half a turn per second.
    void Update(float step);
    // The current frame from the catalog's sheet; nothing while that sheet is not loaded.
    void Draw(fw::QuadBatch& batch);
    void Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet);

    const std::array<fw::IntRect, FrameCount>& Frames() const noexcept { return frames_; }
    std::int32_t Frame() const noexcept { return frame_; }
    float FrameTimer() const noexcept { return frameTimer_; }
    // Radians, within one turn.
    float Angle() const noexcept { return angle_; }
    fw::Vec2f Origin() const noexcept { return origin_; }

private:
    std::array<fw::IntRect, FrameCount> frames_{};
    std::int32_t frame_ = 0;
    float frameTimer_ = 0.0f;
    float angle_ = 0.0f;
    fw::Vec2f origin_;
};

}  // namespace game
