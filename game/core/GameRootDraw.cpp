/*
 * Draws a frame as three stacked layers, each a sprite target with a finer text target above it,
 * and composites them onto the back buffer. Draw selects a text layer before each sprite pass and
 * flushes that layer into its own target afterwards. Draw counts taken around each target tell
 * Composite which ones to leave out. Flash bars and touch controls come after the composite,
 * straight onto the back buffer; the bars need the ScreenRect it has just set. While the
 * transition is busy, the screens beneath it are not asked to draw, apart from the loading
 * indicator.
 */
#include "framework/base/FloatConvert.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/ViewportValue.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/DrawCommandList.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfaceSeam.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/core/TextRenderer.h"

namespace game {

namespace {

constexpr float WideAspect = 16.0f / 9.0f;
// The float value widened, not 16.0 / 9.0 in double, so that the size calculations use the same
// ratio as the comparisons.
constexpr double WideAspectWide = static_cast<double>(WideAspect);
constexpr float DrawRatePeriod = 0.5f;

}  // namespace

std::int32_t GameRoot::presentationWidth_ = 0;

fw::IntRect GameRoot::ComputeScreenRect(const fw::IntRect& viewport, bool integerScaling, fw::Vec2f shake) {
    const std::int32_t w = viewport.Width;
    const std::int32_t h = viewport.Height;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    fw::IntRect r = viewport;
    std::int32_t k = 0;
    float scale = 0.0f;
    // The side that runs out first sets the scale. A 2400x1080 viewport has aspect 2.22, so the
    // image is 1920 wide, starts at x = (2400 - 1920) / 2 = 240, and both k and scale are 4.
    if (aspect > WideAspect) {
        const std::int32_t width = fw::TruncateToInt32(static_cast<double>(h) * WideAspectWide);
        r = fw::IntRect((w - width) / 2, 0, width, h);
        k = h / SpriteLayerHeight;
        scale = static_cast<float>(h) / static_cast<float>(SpriteLayerHeight);
    } else if (aspect < WideAspect) {
        const std::int32_t height = fw::TruncateToInt32(static_cast<double>(w) / WideAspectWide);
        r = fw::IntRect(0, (h - height) / 2, w, height);
        k = w / SpriteLayerWidth;
        scale = static_cast<float>(w) / static_cast<float>(SpriteLayerWidth);
    } else {
        // Reached when the ratio matches exactly, as with 1920x1080; r stays the whole viewport.
        k = h / SpriteLayerHeight;
        scale = static_cast<float>(h) / static_cast<float>(SpriteLayerHeight);
    }
    // A viewport smaller than one whole image keeps the fractional rectangle: a scale of 0 would
    // show nothing at all.
    if (integerScaling && k >= 1) {
        // Centres the whole multiple in both directions, so margins can appear on all four sides:
        // 1366x768 gives k = 2 and a 960x540 image at (203, 114) from the viewport's corner.
        r = fw::IntRect(viewport.X + (w - SpriteLayerWidth * k) / 2, viewport.Y + (h - SpriteLayerHeight * k) / 2,
                        SpriteLayerWidth * k, SpriteLayerHeight * k);
        scale = static_cast<float>(k);
    }
    if (shake != fw::Vec2f(0.0f, 0.0f)) {
        // The shake is scaled before it is truncated, so it can move by single screen pixels: 1.5
        // units at scale 4 are 6 pixels, while 0.2 units come to 0.8 and move nothing.
        r.X += fw::TruncateToInt32(static_cast<double>(scale) * static_cast<double>(shake.X));
        r.Y += fw::TruncateToInt32(static_cast<double>(scale) * static_cast<double>(shake.Y));
    }
    return r;
}

// Every pass of the frame is point-sampled: the art is pixel art scaled by the composition.
void GameRoot::BeginLayerBatch() {
    batch_->Begin(fw::QuadSortMode::QueuedOrder, nullptr, fw::SamplerSettings::PresetNearestEdge(), nullptr, nullptr,
                  nullptr, std::nullopt);
}

void GameRoot::Draw(const fw::FrameTime& time) {
    fw::RenderDevice* device = Device();
    // Until LoadContent has made the batch there is nothing to draw with, and only the host's own
    // draw runs.
    if (device == nullptr || !batch_) {
        fw::GameHost::Draw(time);
        return;
    }
    DrawCommandList& text = DrawCommandList::Instance();
    CoreContentSeam& content = *seams_.content;
    // While a screen change covers the screen its task may be rebuilding what layers 0 and 1 show.
    const bool covered = seams_.transition->IsBusy();

    BeginLayerTarget(*device, 0, content.GetDarkColour());
    text.SetLayer(0);
    DrawLayerSprites(covered);
    EndLayerTarget(*device, 0);
    BeginLayerTarget(*device, 1, fw::PackedColor::Transparent);
    text.Flush(*batch_, 0);
    EndLayerTarget(*device, 1);

    BeginLayerTarget(*device, 2, fw::PackedColor::Transparent);
    text.SetLayer(1);
    if (phase_ == 5 && !covered) {
        // The batch is handed over without a Begin here, as it is to DrawFloor; the menu draws get
        // it already begun.
        seams_.floors->DrawFloorUi(*batch_);
    }
    EndLayerTarget(*device, 2);
    BeginLayerTarget(*device, 3, fw::PackedColor::Transparent);
    text.Flush(*batch_, 1);
    EndLayerTarget(*device, 3);

    BeginLayerTarget(*device, 4, fw::PackedColor::Transparent);
    text.SetLayer(2);
    DrawTopLayerSprites(covered);
    EndLayerTarget(*device, 4);
    BeginLayerTarget(*device, 5, fw::PackedColor::Transparent);
    text.Flush(*batch_, 2);
    EndLayerTarget(*device, 5);

    device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
    // This clear also colours the margins around the image, which the composite leaves untouched.
    device->Clear(content.GetDarkColour());
    Composite(*device);
    // The list is emptied only after all three layers have been flushed, so the next frame starts
    // without this frame's text.
    text.Clear();
    FlashBars();
    // The touch controls look at the floor and the run; while a body builds them they would not
    // show anyway.
    if (!TaskMayRun()) {
        seams_.services->DrawTouchControls(*batch_);
    }
    fw::GameHost::Draw(time);
    CountDrawRate(time);
}

void GameRoot::DrawLayerSprites(bool covered) {
    // The loading indicator is all the start-up load ever shows, covered or not.
    if (phase_ == 2) {
        BeginLayerBatch();
        seams_.menus->DrawLoadingIndicator(*batch_);
        batch_->End();
        return;
    }
    if (covered) {
        return;
    }
    switch (phase_) {
        case 4:
            BeginLayerBatch();
            seams_.menus->DrawMenu(*batch_);
            batch_->End();
            break;
        case 5:
            // The floor begins and ends the batch itself.
            seams_.floors->DrawFloor(*batch_);
            break;
        case 6:
            BeginLayerBatch();
            seams_.menus->DrawPanelScreen(*batch_);
            batch_->End();
            break;
        case 7:
            BeginLayerBatch();
            seams_.menus->DrawTextPanel(*batch_);
            batch_->End();
            break;
        default: break;
    }
}

void GameRoot::DrawTopLayerSprites(bool covered) {
    // Drawn first in the top layer, so menus, achievements and the frame rate lie over the
    // transition when they show together.
    if (!seams_.transition->IsClear()) {
        BeginLayerBatch();
        seams_.transition->Draw(*batch_);
        batch_->End();
    }
    if (!covered) {
        FloorsSeam& floors = *seams_.floors;
        if (phase_ == 5 && floors.IsPauseOpen() && !floors.IsPauseOptionsOpen()) {
            BeginLayerBatch();
            floors.DrawPauseMenu(*batch_);
            seams_.ui->DrawRunTimer(*batch_, true);
            batch_->End();
        } else if ((phase_ == 4 && seams_.menus->MenuOptionsOpen()) || (phase_ == 5 && floors.IsPauseOptionsOpen())) {
            // The same options screen serves the title menu in phase 4 and the pause menu in phase
            // 5; the run timer accompanies it only in phase 5.
            BeginLayerBatch();
            seams_.menus->DrawOptions(*batch_);
            if (phase_ != 4) {
                seams_.ui->DrawRunTimer(*batch_, true);
            }
            batch_->End();
        }
        BeginLayerBatch();
        seams_.services->DrawAchievements(*batch_);
        batch_->End();
    }
    // Outside the covered test, so the number stays visible during a screen change.
    if (ShowFrameRate) {
        if (const std::shared_ptr<TextRenderer> font = seams_.content->GetFont()) {
            BeginLayerBatch();
            font->DrawNumber(drawRate_, fw::Vec2f(0.0f, 0.0f), fw::PackedColor::White, 1.0f);
            batch_->End();
        }
    }
}

void GameRoot::Composite(fw::RenderDevice& device) {
    const fw::IntRect viewport = device.Viewport().GetBounds();
    presentationWidth_ = viewport.Width;
    BeginLayerBatch();
    ScreenRect = ComputeScreenRect(viewport, IntegerScaling, seams_.services->GetScreenShake());
    const fw::IntRect sprite = targets_[0]->Bounds();
    // The whole text layer: four times the sprite layer.
    const fw::IntRect textSource(0, 0, sprite.Width * 4, sprite.Height * 4);
    // A target nothing was drawn into this frame holds only its transparent clear, and blending it
    // would leave the image as it is: the composition skips it (on a software rasterizer each
    // full-screen quad costs milliseconds). Layer 0 is cleared opaque and always shows.
    for (std::size_t layer = 0; layer < 3; ++layer) {
        if (layer == 0 || layerDrawn_[2 * layer]) {
            batch_->DrawToRectangle(targets_[2 * layer], ScreenRect, std::nullopt, fw::PackedColor::White);
        }
        if (layerDrawn_[2 * layer + 1]) {
            batch_->DrawToRectangle(targets_[2 * layer + 1], ScreenRect, textSource, fw::PackedColor::White);
        }
    }
    batch_->End();
}

void GameRoot::BeginLayerTarget(fw::RenderDevice& device, std::size_t target, fw::PackedColor clear) {
    device.BindTarget(targets_[target]);
    device.Clear(clear);
    // Taken after the clear, so the clear itself can't mark the target as drawn. There is one
    // field for all targets, so each Begin needs its End before the next Begin.
    drawsBeforeTarget_ = device.Counters().Draws;
}

void GameRoot::EndLayerTarget(const fw::RenderDevice& device, std::size_t target) {
    layerDrawn_[target] = device.Counters().Draws != drawsBeforeTarget_;
}

void GameRoot::FlashBars() {
    float alpha = 0.0f;
    // The floor is asked only when no task body may be rebuilding it.
    if (phase_ == 5 && !TaskMayRun()) {
        const float flash = seams_.floors->GetFlashAlpha();
        if (flash > 0.0f) {
            alpha = flash;
        }
    }
    // The transition's flash overrides the floor's with full strength.
    if (seams_.transition->ShouldFlashBars()) {
        alpha = 1.0f;
    }
    // Written as a negation so that an alpha that is not a number also ends here.
    if (!(alpha > 0.0f)) {
        return;
    }
    const std::shared_ptr<fw::Texture2DObject> sheet = seams_.content->GetTexture(0, 3);
    if (!sheet) {
        return;
    }
    const fw::IntRect r = ScreenRect;
    fw::IntRect first;
    fw::IntRect second;
    // Side bars take precedence over top and bottom bars, and an image that reaches the left and
    // top edges gets none. With the image at x = 240 and 1920 wide, the bars cover x 0 to 240 and
    // 2160 to 2400.
    if (r.X >= 1) {
        first = fw::IntRect(0, 0, r.X, r.Height);
        second = fw::IntRect(r.X + r.Width, 0, r.X, r.Height);
    } else if (r.Y >= 1) {
        first = fw::IntRect(0, 0, r.Width, r.Y);
        second = fw::IntRect(0, r.Y + r.Height, r.Width, r.Y);
    } else {
        return;
    }
    const fw::IntRect texel = seams_.content->GetSolidTexel1();
    const fw::PackedColor colour = fw::PackedColor::White * alpha;
    BeginLayerBatch();
    batch_->DrawToRectangle(sheet, first, texel, colour);
    batch_->DrawToRectangle(sheet, second, texel, colour);
    batch_->End();
}

void GameRoot::CountDrawRate(const fw::FrameTime& time) {
    if (!ShowFrameRate) {
        return;
    }
    ++drawFrameCount_;
    drawRateTimer_ += static_cast<float>(static_cast<double>(time.Elapsed) * 1e-7);
    if (drawRateTimer_ >= DrawRatePeriod) {
        // Subtracting the period instead of zeroing the timer carries the excess into the next
        // count.
        drawRateTimer_ -= DrawRatePeriod;
        // The count covers half a second, so 30 frames read as 60 per second and the shown rate is
        // an even number.
        drawRate_ = drawFrameCount_ * 2;
        drawFrameCount_ = 0;
    }
}

}  // namespace game
