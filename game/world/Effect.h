#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace game {

class Room;
class RoomActor;

// A short-lived sprite animation of the game world. One class serves twice: as a definition record of
// the effect database (the fields read by Read) and as a live pooled effect initialised from one.
class Effect {
public:
    // Definition record fields, in file order.
    float frameTime = 0.0f;  // seconds per frame (a live effect's own, possibly stretched)
    std::int32_t textureIndex = 0;
    float originX = 0.0f;
    float originY = 0.0f;
    std::vector<std::vector<fw::IntRect>> frameSets;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    bool lifeIsAnimation = false;
    std::int32_t rotationMode = 0;  // 0 spawn angle, 1 none, 2 random quarter turn
    std::int32_t loopStartFrame = 0;
    float delayMin = 0.0f;
    float delayMax = 0.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float growIn = 0.0f;
    float shrinkOut = 0.0f;
    float jitterX = 0.0f;
    float jitterY = 0.0f;
    float angleSpread = 0.0f;
    bool collidesWithRoom = false;
    float collisionRadius = 0.0f;
    std::int32_t followUpEffect = -1;
    std::int32_t followUpSound = 0;

    // Live fields.
    const Effect* definition = nullptr;
    // The actor the effect follows; position is relative to it. Weak: an anchor that goes away ends
    // the effect instead of leaving it pointing nowhere.
    std::weak_ptr<const RoomActor> anchor;
    // A point the effect follows instead of an actor (the player's position); weak for the same reason.
    std::weak_ptr<const fw::Vec2f> followPoint;
    fw::Vec2f position;
    float lifetime = 0.0f;
    float lifeLeft = 0.0f;
    std::int32_t frame = 0;
    float frameTimer = 0.0f;
    float rotation = 0.0f;
    std::int32_t frameSet = 0;
    std::int32_t frameCount = 0;
    std::int32_t flip = 0;
    bool tinted = false;
    std::int32_t radiusOverride = 0;
    float scale = 1.0f;
    fw::Vec2f velocity;
    fw::Vec2f moveVelocity;
    // Owners set it to end the effect at the end of its current pass of frames.
    bool endAfterLoop = false;
    float startDelay = 0.0f;
    std::int32_t clipLeft = 0;
    std::int32_t clipRight = 0;

    // Reads one definition record. A record without frame sets, with a set without frames, a first
    // frame of zero width or a negative count raises DataFileError: live effects divide by those.
    void Read(fw::BinaryReader& reader);

    void Init(bool tint, std::int32_t flipFlags, const Effect& from, std::int32_t radius, fw::Vec2f at,
              fw::Vec2f direction, float duration, float angle);
    void InitAttached(std::weak_ptr<const RoomActor> anchorActor, std::int32_t flipFlags, const Effect& from,
                      fw::Vec2f at, fw::Vec2f direction, float duration, float angle);
    void InitFollowing(std::weak_ptr<const fw::Vec2f> point, std::int32_t flipFlags, const Effect& from, fw::Vec2f at,
                       float duration, float angle);

    // Advances the effect; true when it has finished. room may be null (no tile contact test).
    bool Update(float dt, Room* room);

    // Cuts the current frame at the playfield x coordinates left and right.
    void ClipHorizontally(float left, float right);
    // On a definition: the seconds one pass of its first frame set lasts (0 without sets).
    float ScaledSize() const noexcept;

    // Where the effect is drawn: position, plus the anchor's position (or the followed point) while
    // attached.
    fw::Vec2f DrawPosition() const;
    // The current frame's source rectangle.
    const fw::IntRect& CurrentFrame() const;

private:
    bool attached_ = false;
};

}  // namespace game
