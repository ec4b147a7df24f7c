/*
 * Draws the player in two passes. Draw puts the body, the orb gun, the status icons and the
 * shockwave and slash effects into the batch, while DrawOverlay adds the aiming cone, the
 * playfield frame and the bands around it. Both only read the player's state and turn positions
 * into whole screen pixels by adding the camera. The muzzle flash and the empty puff are started
 * here and share one frame counter, which RefillAndFire advances and DrawGun shows.
 */
#include <cmath>
#include <numbers>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t SheetIndex = 0;
constexpr std::int32_t OverlayIndex = 2;
constexpr float HurtPoseSeconds = 0.3f;
constexpr float AimLineFadeSeconds = 0.15f;
// Flash and puff lie in one strip, the flash in frames 0 to 11 and the puff from 12 on.
// LastFlashFrame in the gun code has to stay one below this value.
constexpr std::int32_t EmptyPuffFrame = 12;
constexpr std::int32_t EmptyPuffSound = 260;
constexpr std::int32_t AimConeOption = 13;
constexpr float ConeEdgeLength = 355.0f;
// Half of the cone's opening, 22.5 degrees. It has to match SuperCone in the gun code, or the cone
// on screen would differ from the one that picks targets.
constexpr float ConeHalfAngle = std::numbers::pi_v<float> / 8.0f;
constexpr std::int32_t PlayfieldWidth = 336;
constexpr std::int32_t PlayfieldHeight = 240;
constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;

// A whole-pixel point: camera plus position, truncated toward zero.
fw::Vec2f Pixel(fw::Vec2f camera, fw::Vec2f at) {
    return {static_cast<float>(fw::TruncateToInt32(camera.X + at.X)),
            static_cast<float>(fw::TruncateToInt32(camera.Y + at.Y))};
}

// Takes the size from the source rectangle, so the sprite is drawn unscaled.
fw::IntRect At(fw::Vec2f corner, const fw::IntRect& source) {
    return {fw::TruncateToInt32(corner.X), fw::TruncateToInt32(corner.Y), source.Width, source.Height};
}

// Gives nullptr for an index outside the table, which lets callers use -1 for "nothing to draw"
// and copes with an empty strip.
template <typename Table>
const fw::IntRect* Entry(const Table& table, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? &table[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// Restarts at frame 0 even if a flash or puff is already playing.
void Player::StartMuzzleFlash() noexcept {
    muzzleFlashClock = 0.0f;
    muzzleFlashFrame = 0;
}

// Does nothing while either strip is playing. RefillAndFire calls this in each step the trigger is
// held on an empty gun, so this test keeps the sound from restarting every step.
void Player::StartEmptyPuff() {
    if (muzzleFlashFrame != -1) {
        return;
    }
    muzzleFlashClock = 0.0f;
    muzzleFlashFrame = EmptyPuffFrame;
    SoundManager::Instance().Play(EmptyPuffSound);
}

void Player::Draw(fw::QuadBatch& batch, fw::Vec2f camera) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    // The player is hidden while super hits remain, so the body vanishes during that attack. The
    // effect pools further down are drawn regardless of this flag.
    const bool shown =
        PlayerProfile::Instance().Health >= 1 && superHitsLeft <= 0 && portalState <= 0 && !verticalExit;
    if (shown) {
        DrawBody(batch, camera);
        DrawGun(batch, camera);
        statusIcons.Draw(batch, sheet, position, camera);
    } else if (portalState == 1 || portalState == 2) {
        if (const fw::IntRect* seat = Entry(portalFrames, portalFrame)) {
            batch.DrawToRectangle(sheet, At(Pixel(camera, position - portalFrameOrigin), *seat), *seat,
                                  fw::PackedColor::White);
        }
    }
    if (shockwavePool.Count() > 0) {
        shockwavePool.Draw(batch, camera);
    }
    if (slashPool.Count() >= 1) {
        slashPool.Draw(batch, position + companionOffset - drawOrigin, camera);
    }
}

// Draws nothing when the animation has no strip, the frame is out of range, the blink is in its
// hidden phase or a dash is under way.
void Player::DrawBody(fw::QuadBatch& batch, fw::Vec2f camera) const {
    const OptionalStrip& frames = animationFrames[static_cast<std::size_t>(animation)];
    if (!frames) {
        return;
    }
    const fw::IntRect* frame = Entry(*frames, animationFrame);
    if (frame == nullptr || (invulnerabilityTimer > 0.0f && !blinkVisible) || dashTimer > 0.0f) {
        return;
    }
    fw::IntRect source = *frame;
    // Pose variants sit in rows below the normal frame: one height down for the hurt pose, two for
    // a slash. With a duration of 1.0 the hurt pose shows while the timer is above 0.7, and it
    // wins over the slash.
    if (invulnerabilityTimer > invulnerabilityDuration - HurtPoseSeconds) {
        source.Y += source.Height;
    } else if (slashPool.Count() >= 1) {
        source.Y += 2 * source.Height;
    }
    batch.DrawToRectangleEx(SpriteAtlasCatalog::Instance().GetTexture(SheetIndex, SheetSet),
                            At(Pixel(camera, position), source), source, fw::PackedColor::White, 0.0f, drawOrigin,
                            facing == 1 ? fw::QuadFlip::MirrorX : fw::QuadFlip::None, 0.0f);
}

void Player::DrawGun(fw::QuadBatch& batch, fw::Vec2f camera) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    const fw::Vec2f muzzle = Pixel(camera, orbPosition + muzzleOffset + fw::Vec2f(0.0f, orbBob));
    // A set orbAnimFrame replaces the directional orb with the idle animation, centred on the
    // orb's position without bob or recoil.
    if (orbAnimFrame >= 0) {
        if (const fw::IntRect* idle = Entry(orbIdleFrames, orbAnimFrame)) {
            const fw::Vec2f centre = Pixel(camera, orbPosition);
            const fw::Vec2f corner(centre.X - static_cast<float>(idle->Width / 2),
                                   centre.Y - static_cast<float>(idle->Height / 2));
            batch.DrawToRectangle(sheet, At(corner, *idle), *idle, fw::PackedColor::White);
        }
    } else if (const fw::IntRect* orb = Entry(orbFrames, orbFrame)) {
        batch.DrawToRectangleEx(sheet, At(muzzle, *orb), *orb, fw::PackedColor::White, 0.0f, orbFrameOrigin,
                                fw::QuadFlip::None, 0.0f);
    }
    if (const fw::IntRect* flash = Entry(muzzleFlashFrames, muzzleFlashFrame)) {
        // Each strip has its own origin. A frame of -1 never gets here, because Entry has already
        // returned nullptr.
        const fw::Vec2f origin = muzzleFlashOrigins[muzzleFlashFrame < EmptyPuffFrame ? 0 : 1];
        batch.DrawToRectangleEx(sheet, At(muzzle, *flash), *flash, fw::PackedColor::White, 0.0f, origin,
                                fw::QuadFlip::None, 0.0f);
    }
    if (stickAimTimer > 0.0f && stickAim != fw::Vec2f::Zero) {
        // The timer rises and falls between 0 and 0.15, so the line fades in as well as out. At
        // 0.06 alpha is 0.4, and the tint is scaled by 0.3.
        const float alpha = stickAimTimer >= AimLineFadeSeconds ? 1.0f : stickAimTimer / AimLineFadeSeconds;
        batch.DrawAtPosition(sheet, muzzle, catalog.GetLineRect(), tintColour * (0.75f * alpha),
                             std::atan2(stickAim.Y, stickAim.X), fw::Vec2f(0.0f, 0.5f), fw::Vec2f(aimRayLength, 1.0f),
                             fw::QuadFlip::None, 0.0f);
    }
}

void Player::DrawOverlay(fw::QuadBatch& batch, fw::Vec2f camera) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    const std::shared_ptr<fw::Texture2DObject> overlay = catalog.GetTexture(OverlayIndex, SheetSet);
    const FrameStrip& overlayRects = catalog.GetPlayerOverlayFrames();
    const fw::IntRect solid = catalog.GetSolidTexel1();
    const fw::PackedColor frameColour = catalog.GetDarkColour();
    const fw::PackedColor coneColour = catalog.GetLineColour();

    if (PlayerProfile::Instance().IsOptionActive(AimConeOption) && superAimDirection != fw::Vec2f::Zero) {
        const fw::Vec2f centre = Pixel(camera, position);
        const float a = std::atan2(superAimDirection.Y, superAimDirection.X);
        if (const fw::IntRect* wedge = Entry(overlayRects, 0); wedge != nullptr && wedge->Height > 0) {
            // The wedge keeps its width and is stretched in height until its far end spans the
            // cone. For a 100 by 50 wedge that is 2 * 100 * tan(22.5 degrees), about 82.8, so the
            // vertical scale is about 1.66.
            const auto w = static_cast<float>(wedge->Width);
            const auto h = static_cast<float>(wedge->Height);
            batch.DrawAtPosition(overlay, centre, *wedge, coneColour * 0.5f, a, fw::Vec2f(0.0f, h / 2.0f),
                                 fw::Vec2f(1.0f, 2.0f * w * std::tan(ConeHalfAngle) / h), fw::QuadFlip::None, 0.0f);
        }
        const bool pausing = superHitPause > 0.0f;
        // A fresh pause of 0.1 adds 2 to the edge thickness, giving 3. At 0.05 left it is 2, and
        // without a pause it is 1.
        const float grow = pausing ? 2.0f * superHitPause / 0.1f : 0.0f;
        const fw::PackedColor edgeColour = pausing ? fw::PackedColor::White : coneColour;
        for (const float edge : {a + ConeHalfAngle, a - ConeHalfAngle}) {
            batch.DrawAtPosition(sheet, centre, solid, edgeColour, edge, fw::Vec2f(0.0f, 0.5f),
                                 fw::Vec2f(ConeEdgeLength, 1.0f + grow), fw::QuadFlip::None, 0.0f);
        }
    }

    // The camera offset is the playfield's top left corner on the screen. The second bar of each
    // pair starts 16 pixels before the far edge, at 224 of 240 and 320 of 336.
    const std::int32_t x = fw::TruncateToInt32(camera.X);
    const std::int32_t y = fw::TruncateToInt32(camera.Y);
    if (const fw::IntRect* bar = Entry(overlayRects, 1)) {
        for (const auto& [top, flip] : {std::pair{y, fw::QuadFlip::None}, std::pair{y + 224, fw::QuadFlip::MirrorY}}) {
            batch.DrawToRectangleEx(overlay, fw::IntRect(x + 16, top, bar->Width, bar->Height), *bar, frameColour,
                                    0.0f, fw::Vec2f::Zero, flip, 0.0f);
        }
    }
    if (const fw::IntRect* bar = Entry(overlayRects, 2)) {
        for (const auto& [left, flip] : {std::pair{x, fw::QuadFlip::MirrorX}, std::pair{x + 320, fw::QuadFlip::None}}) {
            batch.DrawToRectangleEx(overlay, fw::IntRect(left, y, bar->Width, bar->Height), *bar, frameColour, 0.0f,
                                    fw::Vec2f::Zero, flip, 0.0f);
        }
    }
    // The screen outside the playfield.
    for (const fw::IntRect& band :
         {fw::IntRect(x, 0, PlayfieldWidth, y), fw::IntRect(x, y + PlayfieldHeight, PlayfieldWidth, ScreenHeight - PlayfieldHeight - y),
          fw::IntRect(0, 0, x, ScreenHeight), fw::IntRect(x + PlayfieldWidth, 0, ScreenWidth - PlayfieldWidth - x, ScreenHeight)}) {
        // The side bands run the full screen height and the other two only the playfield's width,
        // so the corners are covered once. At x = 72 and y = 15 the bands are 72 wide at the sides
        // and 15 high above and below.
        batch.DrawToRectangle(sheet, band, solid, frameColour);
    }
}

}  // namespace game
