// How a regular actor draws: its sprite with the hit flash, shake and death jitter, the status
// overlays, the copies across the edges of wrapping rooms, the wind-up glow and aim lines, the aim
// mark of the cone indicator, and the entry list's frame of a prototype.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/IntPoint2.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplate.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

// Sheets of the actors' atlas set.
constexpr std::int32_t OverlaySheet = 6;
constexpr std::int32_t MarkSheet = 0;
constexpr std::int32_t EntryListSheet = 14;
// A copy across an edge is shifted by exactly one room width or height, so these must match the
// size at which positions wrap.
constexpr float RoomWidth = 336.0f;
constexpr float RoomHeight = 240.0f;
// Radians, an eighth of pi: 22.5 degrees either side of the aim, a cone of 45 degrees in all.
constexpr float ConeHalfAngle = 0.3926991f;
constexpr float LineFadeTime = 0.1f;

// A sheet of the actors' set, or none while it is not loaded or outside the set.
std::shared_ptr<fw::Texture2DObject> Sheet(std::int32_t index) {
    // The index is checked against the set's size before the catalog is asked; a null result makes
    // Blit draw nothing.
    if (index < 0 || index >= SpriteAtlasCatalog::SetSizes[TemplateB::SpriteSet]) {
        return nullptr;
    }
    return SpriteAtlasCatalog::Instance().GetTexture(index, TemplateB::SpriteSet);
}

// Entry index of a strip, or none past its ends.
const fw::IntRect* FrameAt(const std::vector<fw::IntRect>& frames, std::int32_t index) {
    // Frame counters may hold -1 for no frame, and a negative value would turn into a huge index
    // in the cast below. The pointer returned points into the strip itself, so it must not outlive
    // it or be written through.
    if (index < 0 || index >= static_cast<std::int32_t>(frames.size())) {
        return nullptr;
    }
    return &frames[static_cast<std::size_t>(index)];
}

fw::IntPoint2 Truncated(fw::Vec2f point) { return {fw::TruncateToInt32(point.X), fw::TruncateToInt32(point.Y)}; }

// One sprite: the source rectangle at the whole point, placed by origin, mirrored by flip.
void Blit(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, fw::IntPoint2 at,
          const fw::IntRect& source, fw::PackedColor colour, std::int32_t flip, fw::Vec2f origin) {
    if (!texture) {
        return;
    }
    // The destination takes the source's own width and height, so sprites are never scaled here.
    batch.DrawToRectangleEx(texture, fw::IntRect(at.X, at.Y, source.Width, source.Height), source, colour, 0.0f, origin,
                            flip, 0.0f);
}

}  // namespace

// Draws the sprite once in place and, in game modes 6 and 7, up to two more times across the
// edges. The edge tests use the room position without the draw offset, so moving the view does not
// change which copies appear.
void TemplateB::Draw(fw::QuadBatch& batch, fw::Vec2f offset) {
    if (IsDead() || State == 8 || State == 9 || RelocatePending) {
        return;
    }
    DrawSprite(batch, offset);
    const std::int32_t mode = PlayerProfile::Instance().GameMode;
    // Looked up again only for its size; without a current frame there is nothing to measure, so
    // no copies are drawn.
    const fw::IntRect* frame = FrameAt(FramesOf(ResolveAnimationVariant()), Frame);
    if ((mode != 6 && mode != 7) || frame == nullptr) {
        return;
    }
    // Wrapping rooms: a frame over an edge shows again across the opposite one.
    const float left = Position.X + static_cast<float>(Jitter.X) + ShakeOffset.X - DrawOffset.X;
    const float top = Position.Y + static_cast<float>(Jitter.Y) + ShakeOffset.Y - DrawOffset.Y;
    // Left and right exclude each other, as do top and bottom. A frame with its left edge at -5 is
    // drawn again at 331; one 20 wide at 320 ends at 340, past 335, and is drawn again at -16.
    // Over a corner there is one copy for each axis and none on the diagonal.
    if (left < 0.0f) {
        DrawSprite(batch, offset + fw::Vec2f(RoomWidth, 0.0f));
    } else if (left + static_cast<float>(frame->Width) > RoomWidth - 1.0f) {
        DrawSprite(batch, offset + fw::Vec2f(-RoomWidth, 0.0f));
    }
    if (top < 0.0f) {
        DrawSprite(batch, offset + fw::Vec2f(0.0f, RoomHeight));
    } else if (top + static_cast<float>(frame->Height) >= RoomHeight) {
        DrawSprite(batch, offset + fw::Vec2f(0.0f, -RoomHeight));
    }
}

// The order of the blocks is the paint order: the status strip lies behind the sprite, while the
// chill, stun and vulnerable marks lie over it. Each copy across an edge comes through here, so it
// carries its overlays along.
void TemplateB::DrawSprite(fw::QuadBatch& batch, fw::Vec2f offset) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::Vec2f jitter(static_cast<float>(Jitter.X), static_cast<float>(Jitter.Y));
    // Everything is summed before truncating, so the sprite, the status strip and the chill strips
    // share one whole pixel and shake together. The stun and vulnerable marks below leave out
    // jitter and shake and hold still.
    const fw::IntPoint2 base = Truncated(Position + jitter + offset + ShakeOffset);
    const auto sizeClass = static_cast<std::size_t>(GetSizeClass());
    const std::shared_ptr<fw::Texture2DObject> overlays = Sheet(OverlaySheet);

    if (MarkTimer > 0.0f || ChillTimer > 0.0f) {
        const std::optional<FrameStrip>& strip = catalog.GetTemplateSizedStrips()[sizeClass];
        if (const fw::IntRect* source = strip ? FrameAt(*strip, StatusFrame) : nullptr) {
            Blit(batch, overlays, base, *source, catalog.GetStatusColours()[sizeClass], 0,
                 catalog.GetTemplateSizedOrigins()[sizeClass]);
        }
    }

    if (const fw::IntRect* frame = FrameAt(FramesOf(ResolveAnimationVariant()), Frame)) {
        // The white flash frames lie in rows below the normal ones.
        fw::IntRect source = *frame;
        // This changes the local copy only, not the catalog's frame. With frames 24 high,
        // FlashFrame 2 reads 48 texels further down and 0 reads the normal row.
        source.Y += FlashFrame * source.Height;
        fw::Vec2f origin = DrawOffset;
        // Mirroring swaps the sides of the frame, so the origin is measured from the other side to
        // keep the actor in place. The width is first rounded down to even: FrameWidth 33 and
        // DrawOffset.X 10 give 32 - 10 = 22.
        if ((Orientation & 1) != 0) {
            origin.X = static_cast<float>(2 * (FrameWidth / 2)) - DrawOffset.X;
        }
        Blit(batch, Sheet(SpriteSheet), base, source, fw::PackedColor::White, Orientation, origin);
    }

    if (ChillTimer > 0.0f) {
        const auto& chill = catalog.GetTemplateTallStrips();
        // Half the hurt box plus a margin of 4: a box 20 wide puts the two strips 14 to the left
        // and right of the base point.
        const float reach = HurtBox.width / 2.0f + 4.0f;
        const float baseX = static_cast<float>(base.X);
        if (const fw::IntRect* source = FrameAt(chill[0], ChillFrame)) {
            Blit(batch, overlays, {fw::TruncateToInt32(baseX - reach), base.Y}, *source, fw::PackedColor::White, 0,
                 catalog.GetTemplateTallOrigin());
        }
        if (const fw::IntRect* source = FrameAt(chill[1], ChillFrame)) {
            Blit(batch, overlays, {fw::TruncateToInt32(baseX + reach), base.Y}, *source, fw::PackedColor::White, 0,
                 catalog.GetTemplateTallOrigin());
        }
    }

    if (StunTimer > 0.0f) {
        if (const fw::IntRect* source = FrameAt(catalog.GetTemplateFramesB(), StunFrame)) {
            Blit(batch, overlays, Truncated(Position + StunMarkOffset + offset), *source, fw::PackedColor::White, 0,
                 catalog.GetTemplateFramesBOrigin());
        }
    }

    if (VulnerableTimer > 0.0f) {
        if (const fw::IntRect* source = FrameAt(catalog.GetTemplateFramesD(), VulnerableFrame)) {
            fw::Vec2f at = Position + VulnerableMarkOffset + offset;
            if (ChargeGlowFrame != -1) {
                // The wind-up glow takes the mark's place.
                at.X += static_cast<float>(FrameWidth / 2);
            }
            Blit(batch, overlays, Truncated(at), *source, catalog.GetVulnerableColour(), 0,
                 catalog.GetTemplateFramesDOrigin());
        }
    }
}

void TemplateB::DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) {
    // The glow stops with the actor's health, and a ChargeGlowFrame of -1 means there is none. The
    // aim lines below make their own checks and can show without a glow.
    if (Health > 0.0f && ChargeGlowFrame >= 0) {
        const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        if (const fw::IntRect* source = FrameAt(catalog.GetTemplateFramesF(), ChargeGlowFrame)) {
            Blit(batch, Sheet(MarkSheet), Truncated(Position + VulnerableMarkOffset + offset), *source,
                 fw::PackedColor::White, 0, catalog.GetTemplateFramesFOrigin());
        }
    }
    DrawTelegraphLines(batch, offset);
}

void TemplateB::DrawTelegraphLines(fw::QuadBatch& batch, fw::Vec2f offset) {
    if (Health <= 0.0f || PlayerDistance > SlowRadius || !BlinkOn) {
        return;
    }
    // The lines must belong to the weapon of the current phase, since its template decides whether
    // they show and how many there can be.
    const std::shared_ptr<Weapon>& weapon = PhaseB ? WeaponB : WeaponA;
    const WeaponTemplate* shots = weapon ? weapon->Template() : nullptr;
    const std::shared_ptr<fw::Texture2DObject> texture = Sheet(MarkSheet);
    if (shots == nullptr || !shots->FirstProjectileFlag || !texture) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::IntRect line = catalog.GetLineRect();
    // The width divides the length below, so an empty rectangle has to stop here.
    if (line.Width <= 0 || line.Height <= 0) {
        return;
    }
    // Fades the lines in: a TelegraphClock of 0.05 gives half the colour, and from 0.1 on the
    // factor stays at 1.
    const fw::PackedColor colour = catalog.GetLineColour() * std::min(TelegraphClock / LineFadeTime, 1.0f);
    // The shortest of the three lists sets the count, so the index is valid in both aim lists even
    // when they were filled for fewer groups than the template has.
    const std::size_t groups = std::min({shots->Groups.size(), AimDirections.size(), AimLengths.size()});
    for (std::size_t i = 0; i < groups; ++i) {
        const fw::Vec2f direction = AimDirections[i];
        const float length = AimLengths[i];
        if (length <= 0.0f || direction == fw::Vec2f::Zero) {
            continue;
        }
        // The texel stretched along the aim, centred across it.
        const fw::Vec2f scale(length / static_cast<float>(line.Width), 1.0f);
        const fw::Vec2f origin(0.0f, static_cast<float>(line.Height) / 2.0f);
        batch.DrawAtPosition(texture, Position + offset, line, colour, MathUtil::Atan2(direction.Y, direction.X),
                             origin, scale, 0, 0.0f);
    }
}

void TemplateB::DrawConeIndicator(fw::QuadBatch& batch, fw::Vec2f offset, fw::Vec2f direction, fw::Vec2f point) {
    if (Health <= 0.0f || !IsAlive() || (State >= 6 && State <= 9)) {
        return;
    }
    // A zero direction means no cone: the angle test is skipped and the actor is marked wherever
    // it stands.
    if (direction != fw::Vec2f::Zero) {
        const fw::Vec2f seen = Position - point;
        // The plain difference of the two angles, as the aim cone of the player's super attack takes it.
        const float difference = MathUtil::Atan2(seen.Y, seen.X) - MathUtil::Atan2(direction.Y, direction.X);
        if (std::fabs(difference) > ConeHalfAngle) {
            return;
        }
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    if (const fw::IntRect* source = FrameAt(catalog.GetTemplateFramesG(), FrozenIdleFrame)) {
        Blit(batch, Sheet(MarkSheet), Truncated(Position + offset), *source, fw::PackedColor::White, 0,
             catalog.GetTemplateFramesGOrigin());
    }
}

// Draws a prototype at a given point with the plain DrawOffset as origin; jitter, shake, flash and
// status timers play no part. The display offsets shift a copy of the frame, which leaves the
// strip unchanged.
void TemplateB::DrawDisplay(fw::QuadBatch& batch, fw::Vec2f point) {
    const fw::IntRect* frame = FrameAt(GetDisplayFrames(), Frame);
    if (frame == nullptr) {
        return;
    }
    fw::IntRect source = *frame;
    source.X += DisplayOffsetX;
    source.Y += DisplayOffsetY;
    Blit(batch, Sheet(EntryListSheet), Truncated(point), source, fw::PackedColor::White, Orientation, DrawOffset);
}

// The six floats are three vectors in order: the draw offset, the aim direction and the point the
// cone starts from.
void TemplateB::DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) {
    DrawConeIndicator(batch, {a, b}, {c, d}, {e, f});
}

void TemplateB::DrawIcon(fw::QuadBatch& batch, fw::Vec2f position) { DrawDisplay(batch, position); }

}  // namespace game
