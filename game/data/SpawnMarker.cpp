/*
 * Runs a two-stage countdown that holds an actor back and then gives it to the caller. Start takes
 * the actor and sets the delay, and Update first loops the mark until the delay is used up, then
 * counts the appearance frames and returns the actor. The sign of delay tells the stages apart for
 * both Update and Draw, while frame and frameClock serve both and restart in between.
 */
#include "game/data/SpawnMarker.h"

#include <utility>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/RoomActor.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t MarkerSheet = 0;
constexpr std::int32_t MarkerSet = 3;

}  // namespace

void SpawnMarker::Start(std::shared_ptr<RoomActor> next, fw::Vec2f referencePoint) {
    // Kept above zero so that even a distant actor passes through the end of the delay in Update,
    // which plays the appearance sound.
    delay = ShortestDelay;
    frameClock = 0.0f;
    frame = 0;
    if (next) {
        position = next->GetPosition();
        sound = SoundManager::Instance().Play(TelegraphSound);
        const fw::Vec2f gap = referencePoint - position;
        const float distanceSquared = gap.X * gap.X + gap.Y * gap.Y;
        if (distanceSquared < NearDistanceSquared) {
            // Falls from 1 second at the reference point to 0 at the limit: half the limit
            // distance leaves a quarter of the squared distance, so the delay is 0.75 seconds.
            delay = 1.0f - distanceSquared / NearDistanceSquared;
        }
    } else {
        sound.ClearHandle();
    }
    actor = std::move(next);
}

void SpawnMarker::Cancel() {
    delay = 0.0f;
    frameClock = 0.0f;
    frame = 0;
    StopSound();
    // The marker lets go of the actor before Reset runs, so it no longer holds it during that
    // call.
    if (const std::shared_ptr<RoomActor> held = std::exchange(actor, nullptr)) {
        held->Reset(false, nullptr, 0);
    }
}

std::shared_ptr<RoomActor> SpawnMarker::Update(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        if (delay <= 0.0f) {
            frameClock = 0.0f;
            frame = 0;
            StopSound();
            SoundManager::Instance().Play(AppearSound);
        }
    }
    frameClock += dt;
    if (frameClock < FrameTime) {
        return nullptr;
    }
    // One frame at most per call, with the rest carried over: two steps of 0.05 give frame 1 and
    // leave 0.02 on the clock.
    frameClock -= FrameTime;
    ++frame;
    if (delay > 0.0f) {
        if (frame >= 4) {
            // The waiting mark loops over frames 0 to 3, so frame 4 becomes 0.
            frame &= 3;
        }
        return nullptr;
    }
    // Frames rise by one, so the appearance cannot skip this number and meets it once, eight frame
    // times (0.64 seconds) in at the earliest.
    if (frame != ReleaseFrame) {
        return nullptr;
    }
    SoundManager::Instance().Play(ReleaseSound);
    // Handed over: a later cancel must not end an actor that is already in the fight.
    return std::exchange(actor, nullptr);
}

void SpawnMarker::StopSound() {
    if (sound.IsValid()) {
        SoundManager::Instance().StopInstance(sound, false);
    }
    sound.ClearHandle();
}

void SpawnMarker::ValidateSound() {
    if (!sound.IsValid()) {
        sound.ClearHandle();
    }
}

void SpawnMarker::Draw(fw::QuadBatch& batch, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const FrameStrip& frames = catalog.GetStrip32Frames(delay > 0.0f);
    // The frame count can run past the strip while updates go on; nothing is drawn then.
    if (frame < 0 || frame >= static_cast<std::int32_t>(frames.size())) {
        return;
    }
    const fw::IntRect& source = frames[static_cast<std::size_t>(frame)];
    const fw::Vec2f at = offset + position;
    const fw::IntRect destination(fw::TruncateToInt32(at.X), fw::TruncateToInt32(at.Y), source.Width, source.Height);
    batch.DrawToRectangleEx(catalog.GetTexture(MarkerSheet, MarkerSet), destination, source, fw::PackedColor::White,
                            0.0f, catalog.GetStrip32Origin(), 0, 0.0f);
}

}  // namespace game
