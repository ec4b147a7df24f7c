// The featured actor's four draws: body and status marks, the telegraph glow, the aim mark of the
// super attack, and its icon.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "framework/math/ScalarMath.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateA.h"
#include "game/services/MathUtil.h"

namespace game {

namespace {

// Sheets of the interface set: the overlays and the glow, the status marks, the icons.
constexpr std::int32_t InterfaceSet = 3;
constexpr std::int32_t OverlaySheet = 0;
constexpr std::int32_t StatusSheet = 6;
// Indexes both the strips and their origins, so the mark's frame and its origin come from the same
// entry.
constexpr std::size_t MarkStrip = 4;
// The aim mark shows on an actor within this angle of the aim.
constexpr float AimTolerance = 0.3926991f;

// Frame `frame` of the strip at the truncated point, unless the sheet is not loaded or the strip has
// no such frame.
void DrawFrame(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const FrameStrip& strip,
               std::int32_t frame, fw::Vec2f point, fw::Vec2f origin) {
    if (!texture || frame < 0 || static_cast<std::size_t>(frame) >= strip.size()) {
        return;
    }
    const fw::IntRect& source = strip[static_cast<std::size_t>(frame)];
    const fw::IntRect destination(fw::TruncateToInt32(point.X), fw::TruncateToInt32(point.Y), source.Width,
                                  source.Height);
    batch.DrawToRectangleEx(texture, destination, source, fw::PackedColor::White, 0.0f, origin, 0, 0.0f);
}

// An angle difference taken to (-pi, pi].
float WrapAngle(float angle) {
    // An angle of 4.71 exceeds pi and becomes about -1.57; exactly -pi fails the second test's
    // bound and becomes +pi.
    while (angle > fw::ScalarMath::Pi) {
        angle -= fw::ScalarMath::TwoPi;
    }
    while (angle <= -fw::ScalarMath::Pi) {
        angle += fw::ScalarMath::TwoPi;
    }
    return angle;
}

}  // namespace

void TemplateA::Draw(fw::QuadBatch& batch, fw::Vec2f offset) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::Vec2f body = offset + Position + BodyBox.Centre();
    // A chill brings up this mark as well, even when MarkTime has run out. It is drawn before the
    // parts, so they cover it.
    if (MarkTime > 0.0f || ChillTime > 0.0f) {
        const auto& strips = catalog.GetTemplateSizedStrips();
        if (strips[MarkStrip].has_value()) {
            DrawFrame(batch, catalog.GetTexture(StatusSheet, InterfaceSet), *strips[MarkStrip], MarkFrame, body,
                      catalog.GetTemplateSizedOrigins()[MarkStrip]);
        }
    }
    // The list is sorted by rising DrawOrder, so later parts paint over earlier ones.
    for (const TemplateTreeNode* part : PartsInDrawOrder) {
        part->Draw(batch, FlashFrame, offset, ShakeOffset);
    }
    if (ChillTime > 0.0f) {
        const auto& chill = catalog.GetTemplateTallStrips();
        const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(StatusSheet, InterfaceSet);
        // The two chill strips share one frame number and stand 32 units to either side of the
        // body's centre, on top of the parts.
        DrawFrame(batch, sheet, chill[0], ChillFrame, body - fw::Vec2f(32.0f, 0.0f), catalog.GetTemplateTallOrigin());
        DrawFrame(batch, sheet, chill[1], ChillFrame, body + fw::Vec2f(32.0f, 0.0f), catalog.GetTemplateTallOrigin());
    }
    const std::shared_ptr<fw::Texture2DObject> ownSheet = catalog.GetTexture(SpriteSheet, SpriteSet);
    if (IsStunned()) {
        DrawFrame(batch, ownSheet, catalog.GetTemplateFramesA(), StunFrame, offset + Position + StunMarkOffset,
                  catalog.GetTemplateFramesAOrigin());
    }
    if (VulnerableTime > 0.0f) {
        DrawFrame(batch, ownSheet, catalog.GetTemplateFramesC(), VulnerableFrame, offset + Position + GlowOffset,
                  catalog.GetTemplateFramesCOrigin());
    }
}

void TemplateA::DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) {
    // A negative TelegraphFrame means there is no glow to show.
    if (Health <= 0.0f || TelegraphFrame < 0) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    DrawFrame(batch, catalog.GetTexture(OverlaySheet, InterfaceSet), catalog.GetTemplateFramesE(), TelegraphFrame,
              offset + Position + GlowOffset, catalog.GetTemplateFramesEOrigin());
}

// a, b: the room offset; c, d: the super attack's aim; e, f: the player's position.
void TemplateA::DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) {
    if (Health <= 0.0f) {
        return;
    }
    // An aim of exactly (0, 0) has no direction, so the angle test is skipped and the mark is
    // drawn wherever the player stands.
    if (c != 0.0f || d != 0.0f) {
        const fw::Vec2f fromPlayer = Offset - fw::Vec2f(e, f);
        // Subtracting two angles can leave the range of one turn's half, hence the wrap. An aim at
        // 3.0 and an actor at -3.0 differ by 6.0, which wraps to about -0.28 and passes the
        // tolerance of 0.39.
        const float difference = MathUtil::Atan2(d, c) - MathUtil::Atan2(fromPlayer.Y, fromPlayer.X);
        // Written as a negated "within" test so that a NaN difference, for which every ordered
        // comparison is false, also hides the mark.
        if (!(std::abs(WrapAngle(difference)) <= AimTolerance)) {
            return;
        }
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    DrawFrame(batch, catalog.GetTexture(OverlaySheet, InterfaceSet), catalog.GetTemplateFramesG(), FrozenIdleFrame,
              fw::Vec2f(a + Position.X, b + Position.Y), catalog.GetTemplateFramesGOrigin());
}

void TemplateA::DrawIcon(fw::QuadBatch& batch, fw::Vec2f position) {
    const std::shared_ptr<fw::Texture2DObject> texture = SpriteAtlasCatalog::Instance().GetTexture(IconSheet, IconSet);
    if (!texture) {
        return;
    }
    // IconOffset shifts the rectangle that is cut from the sheet, not the place on screen. Both
    // terms come from the data file, and the wrapping addition keeps extreme values from
    // overflowing a signed integer.
    const fw::IntRect source(MathUtil::WrappingAdd(IconRect.X, IconOffset.X), MathUtil::WrappingAdd(IconRect.Y, IconOffset.Y),
                             IconRect.Width, IconRect.Height);
    const fw::IntRect destination(fw::TruncateToInt32(position.X), fw::TruncateToInt32(position.Y), source.Width,
                                  source.Height);
    // Integer halves keep the origin on a whole pixel: an icon 33 wide gets 16.
    const fw::Vec2f origin(static_cast<float>(source.Width / 2), static_cast<float>(source.Height / 2));
    batch.DrawToRectangleEx(texture, destination, source, fw::PackedColor::White, 0.0f, origin, 0, 0.0f);
}

}  // namespace game
