/*
 * Animates and draws a small looping sprite that turns about its bottom centre. The constructor
 * cuts the frames and sets the origin, Update moves frame and angle on by the elapsed time, and
 * Draw reads them without changing them. The shorter Draw looks the sheet up at each call, so the
 * sprite appears once the sheet is there.
 */
#include "game/menus/OverlayScreen.h"

#include <cmath>
#include <numbers>

#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "game/core/SpriteAtlasCatalog.h"

namespace game {

OverlayScreen& OverlayScreen::Instance() {
    static OverlayScreen instance;
    return instance;
}

OverlayScreen::OverlayScreen()
    : origin_(static_cast<float>(FrameWidth) / 2.0f, static_cast<float>(FrameHeight)) {
    for (std::int32_t i = 0; i < FrameCount; ++i) {
        frames_[static_cast<std::size_t>(i)] = fw::IntRect(FrameWidth * i, 0, FrameWidth, FrameHeight);
    }
}

void OverlayScreen::Update(float step) {
    frameTimer_ += step;
    if (frameTimer_ >= FrameSeconds) {
        // Subtracting keeps the overshoot: a timer of 0.11 leaves 0.01 towards the next frame.
        frameTimer_ -= FrameSeconds;
        frame_ = (frame_ + 1) % FrameCount;
    }
    constexpr float Turn = 2.0f * std::numbers::pi_v<float>;
    // The remainder keeps the angle below one turn, so the float loses no precision however long
    // the sprite turns.
    angle_ = std::fmod(angle_ + step * std::numbers::pi_v<float>, Turn);
}

void OverlayScreen::Draw(fw::QuadBatch& batch) {
    Draw(batch, SpriteAtlasCatalog::Instance().GetTexture(SheetIndex, SheetSet));
}

void OverlayScreen::Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) {
    if (!sheet) {
        return;
    }
    // The origin is the frame's bottom centre, placed at the destination's position.
    batch.DrawToRectangleEx(sheet, fw::IntRect(ScreenX, ScreenY, FrameWidth, FrameHeight),
                            frames_[static_cast<std::size_t>(frame_)], fw::PackedColor::White, angle_, origin_, 0,
                            0.0f);
}

}  // namespace game
