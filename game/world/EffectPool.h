#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/world/Effect.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Room;
class RoomActor;

// A ring of live effects, all made up front: spawning never allocates, and a full ring overwrites its
// oldest effect. Active effects are slots start .. start + count - 1 (modulo the capacity).
class EffectPool {
public:
    static constexpr std::int32_t Capacity = 350;

    EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    // Each spawn initialises the next slot from effect database record type; a type outside the
    // database raises fw::IndexOutOfRangeError and leaves the ring as it was.
    Effect& Spawn(std::int32_t type, fw::Vec2f position, float angle, float duration, std::int32_t flip, bool tinted,
                  std::int32_t radiusOverride);
    Effect& SpawnDirect(std::int32_t type, fw::Vec2f position, fw::Vec2f direction, float angle, float duration,
                        bool tinted, std::int32_t flip);
    // The effect follows anchor (position is relative to it) until the anchor goes away.
    Effect& SpawnAttached(std::int32_t type, std::weak_ptr<const RoomActor> anchor, fw::Vec2f position, float angle,
                          float duration, std::int32_t flip);
    // The effect follows the point (position is relative to it) until the point goes away.
    Effect& SpawnFollowing(std::int32_t type, std::weak_ptr<const fw::Vec2f> point, fw::Vec2f position, float angle,
                           float duration, std::int32_t flip);

    // Advances every active effect; finished ones leave their follow-up effect and sound and leave the
    // ring. Follow-ups spawned during the pass start in the next pass.
    void Update(float dt, Room* room);
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) const;
    void Clear() noexcept { count_ = 0; }

    std::int32_t Count() const noexcept { return count_; }
    std::int32_t Start() const noexcept { return start_; }
    // The i-th active effect, oldest first.
    Effect& At(std::int32_t i) { return slots_[static_cast<std::size_t>((start_ + i) % Capacity)]; }
    const Effect& At(std::int32_t i) const { return slots_[static_cast<std::size_t>((start_ + i) % Capacity)]; }

    fw::PackedColor tint = fw::PackedColor::FromRgbaBytes(252, 249, 96, 255);

    // How finished effects play their sound; SoundManager::Play unless replaced (null restores it).
    using SoundPlayer = std::function<void(std::int32_t sound)>;
    static void SetSoundPlayer(SoundPlayer player);

private:
    Effect& Next(std::int32_t type);

    std::unique_ptr<std::array<Effect, Capacity>> storage_;
    std::array<Effect, Capacity>& slots_;
    std::int32_t count_ = 0;
    std::int32_t start_ = 0;
};

// The four effect layers: 0 the player's, 1 the world's, 2 drawn with the room, 3 projectiles and
// weapons.
class EffectsManager {
public:
    static EffectsManager& Instance();

    EffectPool& Layer(std::int32_t n) { return layers[static_cast<std::size_t>(n)]; }
    // Empties every layer.
    void ClearAll() noexcept;

    std::array<EffectPool, 4> layers;
};

}  // namespace game
