/*
 * Loads effect definitions from a binary reader and plays them as short animations. One class
 * fills both roles: a record filled by Read holds frames, speeds and random ranges, while a
 * playing instance keeps a pointer to such a record beside its own running state, so the record
 * has to outlive it. Init, directly or through the two attaching variants, must come before
 * Update, ClipHorizontally or CurrentFrame, which follow that pointer. Update then spends the
 * start delay, moves, steps frames, counts down life and tests the room, returning true once the
 * effect has ended.
 */
#include "game/world/Effect.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "game/data/DataFileError.h"
#include "game/data/RoomActor.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"

namespace game {
namespace {

constexpr float PlayfieldWidth = 336.0f;
// The kind an effect's room contact counts as in the shared circle test.
constexpr std::int32_t RoomContactKind = 5;
constexpr float PlayfieldHeight = 240.0f;

// Rejects negative counts only; zero passes through, and the caller decides whether it is an
// error.
std::int32_t ReadCount(fw::BinaryReader& reader, const char* what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw DataFileError(std::string("effect record gives a negative ") + what + " (" + std::to_string(count) +
                            ")");
    }
    return count;
}

// On the last two levels the playfield wraps around at its edges.
void WrapOnLastLevels(fw::Vec2f& p) {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    if (level != 6 && level != 7) {
        return;
    }
    // One playfield size is added or subtracted once, so x = -3 becomes 333 and 336 becomes 0, but
    // a point more than a full playfield away stays outside.
    if (p.X < 0.0f) {
        p.X += PlayfieldWidth;
    } else if (p.X >= PlayfieldWidth) {
        p.X -= PlayfieldWidth;
    }
    if (p.Y < 0.0f) {
        p.Y += PlayfieldHeight;
    } else if (p.Y >= PlayfieldHeight) {
        p.Y -= PlayfieldHeight;
    }
}

}  // namespace

void Effect::Read(fw::BinaryReader& reader) {
    // Everything is read into a local and moved over at the end, so an exception midway leaves
    // this object unchanged. The order of the reads is the record's layout.
    Effect read;
    read.frameTime = reader.ReadSingle();
    read.textureIndex = reader.ReadInt32();
    read.originX = reader.ReadSingle();
    read.originY = reader.ReadSingle();
    const std::int32_t setCount = ReadCount(reader, "frame set count");
    if (setCount == 0) {
        throw DataFileError("effect record has no frame sets");
    }
    // Grown as the bytes arrive: a count never reserves memory ahead of the data that backs it.
    for (std::int32_t s = 0; s < setCount; ++s) {
        const std::int32_t frames = ReadCount(reader, "frame count");
        if (frames == 0) {
            throw DataFileError("effect record has a frame set without frames");
        }
        std::vector<fw::IntRect>& set = read.frameSets.emplace_back();
        for (std::int32_t f = 0; f < frames; ++f) {
            // Read into named locals because C++ does not fix the order in which call arguments
            // are evaluated; reads placed inside the emplace_back call could swap the fields.
            const std::int32_t x = reader.ReadInt32();
            const std::int32_t y = reader.ReadInt32();
            const std::int32_t w = reader.ReadInt32();
            const std::int32_t h = reader.ReadInt32();
            set.emplace_back(x, y, w, h);
        }
    }
    if (read.frameSets.front().front().Width == 0) {
        throw DataFileError("effect record's first frame has zero width");
    }
    read.velocityX = reader.ReadSingle();
    read.velocityY = reader.ReadSingle();
    read.lifeIsAnimation = reader.ReadBoolean();
    read.rotationMode = reader.ReadInt32();
    read.loopStartFrame = reader.ReadInt32();
    read.delayMin = reader.ReadSingle();
    read.delayMax = reader.ReadSingle();
    read.fadeIn = reader.ReadSingle();
    read.fadeOut = reader.ReadSingle();
    read.growIn = reader.ReadSingle();
    read.shrinkOut = reader.ReadSingle();
    read.jitterX = reader.ReadSingle();
    read.jitterY = reader.ReadSingle();
    read.angleSpread = reader.ReadSingle();
    read.collidesWithRoom = reader.ReadBoolean();
    read.collisionRadius = reader.ReadSingle();
    read.followUpEffect = reader.ReadInt32();
    read.followUpSound = reader.ReadInt32();
    *this = std::move(read);
}

void Effect::Init(bool tint, std::int32_t flipFlags, const Effect& from, std::int32_t radius, fw::Vec2f at,
                  fw::Vec2f direction, float duration, float angle) {
    RandomSource& random = RandomSource::Instance();
    definition = &from;
    position = at;
    tinted = tint;
    // A non-zero direction overrides the angle passed in.
    if (direction.X != 0.0f || direction.Y != 0.0f) {
        angle = MathUtil::Atan2(direction.Y, direction.X);
    }
    if (from.angleSpread != 0.0f) {
        // Gives an offset within half the spread on either side: a spread of 1 and a draw of 0.25
        // give +0.25. The direction is turned by the same offset so that motion and picture stay
        // aligned.
        const float delta = from.angleSpread / 2.0f - random.NextFloat() * from.angleSpread;
        angle += delta;
        if (direction.X != 0.0f || direction.Y != 0.0f) {
            direction = GeometryHelpers::RotateVector(direction, delta);
        }
    }
    rotation = angle;
    // Modes 1 and 2 replace only the drawn rotation; the local angle still turns the velocity
    // below.
    if (from.rotationMode == 1) {
        rotation = 0.0f;
    } else if (from.rotationMode == 2) {
        rotation = static_cast<float>(random.NextBelow(4)) * std::numbers::pi_v<float> / 2.0f;
    }
    flip = flipFlags;
    velocity = {from.velocityX, from.velocityY};
    if (angle != 0.0f && (velocity.X != 0.0f || velocity.Y != 0.0f)) {
        velocity = GeometryHelpers::RotateVector(velocity, angle);
    }
    startDelay = 0.0f;
    if (from.delayMin > 0.0f || from.delayMax > 0.0f) {
        startDelay = from.delayMin + random.NextFloat() * (from.delayMax - from.delayMin);
    }
    frame = 0;
    frameTimer = 0.0f;
    frameSet = 0;
    radiusOverride = radius;
    const auto setCount = static_cast<std::int32_t>(from.frameSets.size());
    if (setCount >= 2) {
        frameSet = random.NextBelow(setCount);
    }
    frameCount = setCount == 0 ? 0 : static_cast<std::int32_t>(from.frameSets[static_cast<std::size_t>(frameSet)].size());
    // Drops bindings left from an earlier use of this object, which is why the attaching variants
    // set theirs after calling Init.
    anchor.reset();
    followPoint.reset();
    attached_ = false;
    // Kept at full length, not normalised: Update adds it to the record's own velocity as a speed.
    moveVelocity = direction;
    if (from.jitterX != 0.0f || from.jitterY != 0.0f) {
        // Unequal jitters scatter the start over a rectangle; equal ones place it on a circle of
        // exactly that radius, at a random angle.
        if (from.jitterX != from.jitterY) {
            position.X += (2.0f * random.NextFloat() - 1.0f) * from.jitterX;
            position.Y += (2.0f * random.NextFloat() - 1.0f) * from.jitterY;
        } else {
            position = position + GeometryHelpers::RotateVector({from.jitterX, 0.0f},
                                                                 random.NextFloat() * 2.0f * std::numbers::pi_v<float>);
        }
    }
    endAfterLoop = false;
    frameTime = from.frameTime;
    const float firstSetFrames = from.frameSets.empty() ? 0.0f : static_cast<float>(from.frameSets.front().size());
    if (duration > 0.0f) {
        if (from.lifeIsAnimation) {
            // The frame time comes from the first set but the lifetime from the chosen one:
            // duration 1 with 4 frames in the first set gives 0.25 per frame, so a chosen set of 6
            // frames lasts 1.5.
            frameTime = duration / firstSetFrames;
            lifetime = frameTime * static_cast<float>(frameCount);
        } else {
            lifetime = duration;
        }
    } else {
        // A lifetime of 0 means no time limit, as Update then skips the countdown.
        lifetime = from.lifeIsAnimation ? frameTime * static_cast<float>(frameCount) : 0.0f;
    }
    lifeLeft = lifetime;
    scale = 1.0f;
    clipLeft = 0;
    clipRight = 0;
    WrapOnLastLevels(position);
}

// The position given here is an offset from the actor, which DrawPosition adds back. The actor is
// held weakly, so the effect does not keep it alive.
void Effect::InitAttached(std::weak_ptr<const RoomActor> anchorActor, std::int32_t flipFlags, const Effect& from,
                          fw::Vec2f at, fw::Vec2f direction, float duration, float angle) {
    Init(false, flipFlags, from, 0, at, direction, duration, angle);
    anchor = std::move(anchorActor);
    attached_ = true;
}

void Effect::InitFollowing(std::weak_ptr<const fw::Vec2f> point, std::int32_t flipFlags, const Effect& from,
                           fw::Vec2f at, float duration, float angle) {
    Init(false, flipFlags, from, 0, at, {}, duration, angle);
    followPoint = std::move(point);
    attached_ = true;
}

bool Effect::Update(float dt, Room* room) {
    // At most one of the two pointers is ever bound, so both being expired means the target is
    // gone; attached_ tells this apart from an effect that never had one. Tested before the delay,
    // so a waiting effect ends too.
    if (attached_ && anchor.expired() && followPoint.expired()) {
        return true;
    }
    // The call that uses up the delay still returns here, and its surplus time is dropped; motion
    // starts with the next call.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return false;
    }
    position = position + (velocity + moveVelocity) * dt;
    WrapOnLastLevels(position);
    frameTimer += dt;
    if (frameTimer >= frameTime) {
        // The remainder carries over, but at most one frame is stepped per call however large dt
        // is.
        frameTimer -= frameTime;
        ++frame;
        if (frame >= frameCount) {
            if (definition->lifeIsAnimation || endAfterLoop) {
                return true;
            }
            // The remainder keeps the loop start inside the chosen set, whose length may differ
            // from the others. It takes the sign of the dividend, so -1 with 4 frames gives -1,
            // corrected to 3 below.
            frame = frameCount > 0 ? definition->loopStartFrame % frameCount : 0;
            if (frame < 0) {
                frame += frameCount;
            }
        }
    }
    if (lifetime > 0.0f) {
        lifeLeft -= dt;
        // When life follows the animation, the countdown only keeps lifeLeft current; the frame
        // step above ends the effect.
        if (lifeLeft <= 0.0f && !definition->lifeIsAnimation) {
            return true;
        }
    }
    if (definition->collidesWithRoom && room != nullptr && definition->collisionRadius > 0.0f &&
        CollisionBox::CircleHitsRoom(*room, RoomContactKind, -1, position, position, definition->collisionRadius, {},
                                     0.0f) != 0) {
        // Snaps to a multiple of the 8-unit tile size, towards zero: 37 becomes 32.
        position = {std::trunc(position.X / 8.0f) * 8.0f, std::trunc(position.Y / 8.0f) * 8.0f};
        return true;
    }
    return false;
}

void Effect::ClipHorizontally(float left, float right) {
    const fw::IntRect& source = CurrentFrame();
    const float frameLeft = position.X - definition->originX;
    const float frameRight = frameLeft + static_cast<float>(source.Width);
    // The casts drop fractions, so a frame starting at 10 with a left limit of 13.7 loses 3
    // pixels. A side without a positive cut keeps its earlier value; Init resets both to 0.
    const auto cutLeft = static_cast<std::int32_t>(left - frameLeft);
    const auto cutRight = static_cast<std::int32_t>(frameRight - right);
    if (cutLeft > 0) {
        clipLeft = cutLeft;
    }
    if (cutRight > 0) {
        clipRight = cutRight;
    }
}

float Effect::ScaledSize() const noexcept {
    // The result is the playing time of the first frame set. It reads this object's own frame
    // sets, which Read fills and Init does not, so it is meant for a record.
    return frameSets.empty() ? 0.0f : frameTime * static_cast<float>(frameSets.front().size());
}

fw::Vec2f Effect::DrawPosition() const {
    // Locking holds the target for the length of the read, so it cannot be destroyed between test
    // and use.
    if (const std::shared_ptr<const RoomActor> actor = anchor.lock()) {
        return position + actor->GetPosition();
    }
    if (const std::shared_ptr<const fw::Vec2f> point = followPoint.lock()) {
        return position + *point;
    }
    return position;
}

const fw::IntRect& Effect::CurrentFrame() const {
    const std::vector<fw::IntRect>& set = definition->frameSets[static_cast<std::size_t>(frameSet)];
    // A frame index past the end of the set falls back to the first frame.
    return set[static_cast<std::size_t>(frame < static_cast<std::int32_t>(set.size()) ? frame : 0)];
}

}  // namespace game
