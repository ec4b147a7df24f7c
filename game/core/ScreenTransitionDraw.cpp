/*
 * Draws the current moment of a screen change, reading the members without changing them. Draw
 * submits the cover first, then the bursts, the title card and the loading indicator. The cover
 * and bursts share one sheet and the title card uses another, both looked up again on each call.
 * Coordinates are pixels of a 480 by 270 screen.
 */
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/menus/GameSettings.h"
#include "game/services/MathUtil.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
// The playing field's top-left corner on the game screen.
constexpr float FieldLeft = 72.0f;
constexpr float FieldTop = 15.0f;
constexpr std::int32_t StripWidth = 16;

}  // namespace

void ScreenTransition::Draw(fw::QuadBatch& batch) {
    // Tested once here for DrawCover and DrawBurst, which fetch the same sheet untested. Without
    // it the title card is left out too, though it uses another sheet.
    const std::shared_ptr<fw::Texture2DObject> sheet = content_->GetTexture(StripSheet, SheetSet);
    if (!sheet) {
        return;
    }
    DrawCover(batch);
    if (frameA_ >= 0) {
        DrawBurst(batch, frameA_ == FlashFrameA, BurstFrameA(frameA_), positionA_, originA_, flipA_);
    }
    if (frameB_ >= 0) {
        DrawBurst(batch, frameB_ == BurstCoverFrameB, BurstFrameB(frameB_), positionB_, originB_, 0);
    }
    if (titleCardState_ != 0) {
        DrawTitleCard(batch);
    }
    // The flag can be cleared from the worker, hence the acquire load. The indicator also waits
    // until overlayFade_ reaches 1.
    if (loadingOverlay_.load(std::memory_order_acquire) && overlayFade_ >= 1.0f) {
        menus_->DrawLoadingIndicator(batch);
    }
}

void ScreenTransition::DrawCover(fw::QuadBatch& batch) {
    const std::shared_ptr<fw::Texture2DObject> sheet = content_->GetTexture(StripSheet, SheetSet);
    if (state_ == 1 || state_ == 2) {
        const float f = progress_ / WipeSeconds;
        // State 2 runs through the strips in reverse. With progress_ at 0.09, f is 0.4: state 1
        // picks strip 1 (0.4 / 0.25 = 1.6), state 2 strip 2 (0.6 / 0.25 = 2.4).
        const float u = state_ == 2 ? 1.0f - f : f;
        std::int32_t i = fw::TruncateToInt32(u / 0.25f);
        // At u = 1 the division gives 4, one past the last strip, so the clamp is needed even
        // without an overrun.
        i = i < 0 ? 0 : (i > 3 ? 3 : i);
        const fw::IntRect strip = WipeStrip(i);
        for (std::int32_t x = 0; x < ScreenWidth; x += strip.Width) {
            batch.DrawToRectangle(sheet, fw::IntRect(x, 0, StripWidth, ScreenHeight), strip, fw::PackedColor::White);
        }
    } else if (state_ == 3 || state_ == 4) {
        // Strip 0, stretched over the screen, is also the strip state 2 reaches as progress_ nears
        // WipeSeconds.
        batch.DrawToRectangle(sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), WipeStrip(0),
                              fw::PackedColor::White);
    }
}

void ScreenTransition::DrawBurst(fw::QuadBatch& batch, bool flash, const fw::IntRect& source,
                                 fw::Vec2f position, fw::Vec2f origin, std::int32_t flip) {
    const std::shared_ptr<fw::Texture2DObject> sheet = content_->GetTexture(StripSheet, SheetSet);
    // The flash is submitted before the burst frame. With reduced flashing only the flash is
    // dropped, not the burst.
    if (flash && !menus_->Settings().ReduceFlashing()) {
        batch.DrawToRectangle(sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), content_->GetSolidTexel1(),
                              fw::PackedColor::White);
    }
    // The position is relative to the playing field. For burst A at (100, 50) with origin (64,
    // 116), the corner is x = 100 - 64 + 72 = 108 and y = 50 - 116 + 15 = -51.
    const fw::IntRect destination(fw::TruncateToInt32(position.X - origin.X + FieldLeft),
                                  fw::TruncateToInt32(position.Y - origin.Y + FieldTop), source.Width, source.Height);
    batch.DrawToRectangleEx(sheet, destination, source, fw::PackedColor::White, 0.0f, fw::Vec2f(0.0f, 0.0f), flip,
                            0.0f);
}

void ScreenTransition::DrawTitleCard(fw::QuadBatch& batch) {
    const std::shared_ptr<fw::Texture2DObject> titles = content_->GetTexture(TitleSheet, SheetSet);
    if (!titles) {
        return;
    }
    const std::int32_t mode = services_->GameMode();
    const std::int32_t language = menus_->Settings().Language();
    const fw::IntRect r = TitleCardText(language, mode);
    const std::int32_t x0 = (ScreenWidth - r.Width) / 2;
    // The centred text moves down by as much as its source bottom lies below 1387 + 32 * language.
    // For language 2, a rectangle with Y 1430 and height 24 gives 1454 - 1451 = 3.
    const std::int32_t dy = (r.Y + r.Height) - (1387 + 32 * language);
    const std::int32_t y0 = (ScreenHeight - r.Height) / 2 + dy;

    // In state 1 nothing shows for 0.3 seconds, then the text is full at 1.1 and the icon at 1.0.
    // Other states ignore the duration and follow the timer over 0.15 seconds.
    const auto fade = [this](float duration) {
        if (titleCardState_ == 1) {
            return MathUtil::ClampFloat(titleCardTimer_ >= 0.3f ? (titleCardTimer_ - 0.3f) / duration : 0.0f, 0.0f, 1.0f);
        }
        return MathUtil::ClampFloat(titleCardTimer_ / 0.15f, 0.0f, 1.0f);
    };
    const fw::PackedColor textColour = fw::PackedColor::White * fade(0.8f);
    batch.DrawToRectangle(titles, fw::IntRect(x0, y0, r.Width, r.Height), r, textColour);
    const fw::IntRect o = GetTitleCardIcon(mode, 1);
    const std::int32_t oy = dy + (ScreenHeight - o.Height) / 2;
    batch.DrawToRectangle(titles, fw::IntRect(x0 - 4 - o.Width, oy, o.Width, o.Height), o, textColour);
    batch.DrawToRectangle(titles, fw::IntRect(x0 + r.Width + 4, oy, o.Width, o.Height), o, textColour);

    const fw::IntRect icon = GetTitleCardIcon(mode, 0);
    // The bars are placed from the icon's edges, so an empty icon drops them as well.
    if (icon.Width < 1) {
        return;
    }
    const fw::PackedColor iconColour = fw::PackedColor::White * fade(0.7f);
    const std::int32_t iconX = (ScreenWidth - icon.Width) / 2;
    batch.DrawToRectangle(titles, fw::IntRect(iconX, y0 - 4 - icon.Height, icon.Width, icon.Height), icon,
                          iconColour);
    const fw::IntRect bar = TitleCardBar(mode, titleCardBarFrame_);
    // Bars and icon share a bottom edge, 4 pixels above the text's top.
    const std::int32_t barY = y0 - 4 - bar.Height;
    batch.DrawToRectangle(titles, fw::IntRect(iconX + icon.Width + 5, barY, bar.Width, bar.Height), bar, iconColour);
    batch.DrawToRectangleEx(titles, fw::IntRect(iconX - 5 - bar.Width, barY, bar.Width, bar.Height), bar, iconColour,
                            0.0f, fw::Vec2f(0.0f, 0.0f), 1, 0.0f);
}

}  // namespace game
