#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

// The badge that pops up above the player after an upgrade (kinds 0-4: the stat's percentage) or a
// health (kind 5) or shield (kind 6) change, with the numbers it shows. It fades in, rises, blinks
// from 1.75 s and is gone at 2.5 s.
class StatusIcon {
public:
    static constexpr float FadeInTime = 0.1f;
    static constexpr float RiseTime = 0.2f;
    static constexpr float BlinkStart = 1.75f;
    static constexpr float BlinkInterval = 0.1f;
    static constexpr float Lifetime = 2.5f;
    static constexpr std::int32_t KindCount = 7;
    // Glyph entries of the status-glyph rows after the ten digits.
    static constexpr std::int32_t PercentGlyph = 10;
    static constexpr std::int32_t SlashGlyph = 11;

    // An empty value (kind 0, nothing shown until made by kind).
    StatusIcon() = default;
    // Reads the numbers of the kind from the profile.
    explicit StatusIcon(std::int32_t kind);

    // True once the icon has expired.
    bool Update(float dt) noexcept;
    // index: the icon's place in the player's stack (0 newest), which lifts it by 9 units a place.
    void Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t index,
              fw::Vec2f playerPosition, fw::Vec2f camera) const;

    std::int32_t kind = 0;
    std::int32_t value = 0;
    std::int32_t value2 = -1;
    float age = 0.0f;
    float blinkClock = 0.0f;
    bool hidden = false;
};

// The player's five status icons, newest first: a sixth pushes out the oldest.
class StatusIconList {
public:
    static constexpr std::int32_t Capacity = 5;

    void Push(std::int32_t kind);
    // Ages every live icon; each that has expired shortens the list by one.
    void Update(float dt) noexcept;
    // Oldest first, so the newest is on top.
    void Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, fw::Vec2f playerPosition,
              fw::Vec2f camera) const;
    void Clear() noexcept { count_ = 0; }

    std::int32_t Count() const noexcept { return count_; }
    // Entry i (0 newest); IndexOutOfRangeError outside 0..4.
    const StatusIcon& At(std::int32_t i) const;

private:
    std::array<StatusIcon, Capacity> icons_{};
    std::int32_t count_ = 0;
};

}  // namespace game
