#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"

namespace game {

class Room;

// Placeholder until the player lands: no player exists yet (the placeholder floor makes none), and its
// effect routine shows no effects.
class Player {
public:
    // Lands the player in the room (an arrival's effects and sounds at the player's position).
    void OnLanded(bool, bool, std::span<const std::uint8_t>, Room&) {}

    // What the action button can use where the player stands, and the equipped weapon (read by the
    // touch controls; placeholder fields until the player lands).
    std::array<bool, 4> InteractionA{};
    bool InteractionB = false;
    const void* InteractionTarget = nullptr;
    bool InteractionC = false;
    std::array<bool, 4> InteractionD{};
    std::int32_t WeaponIndex = 0;
    // The template index of the equipped weapon; -1 for none.
    std::int32_t weaponTemplateId = -1;

    // The equipped item's scaled values: maximum charges, charges per refill and refill interval;
    // the placeholder keeps what it is given.
    std::int32_t ItemPrimaryValue() const noexcept { return itemPrimaryValue_; }
    std::int32_t ItemSecondaryValue() const noexcept { return itemSecondaryValue_; }
    float ItemScaledValue() const noexcept { return itemScaledValue_; }
    void SetItemValues(std::int32_t primary, std::int32_t secondary, float scaled) noexcept {
        itemPrimaryValue_ = primary;
        itemSecondaryValue_ = secondary;
        itemScaledValue_ = scaled;
    }

private:
    std::int32_t itemPrimaryValue_ = 0;
    std::int32_t itemSecondaryValue_ = 0;
    float itemScaledValue_ = 0.0f;

public:
    // The player's position in playfield units; the placeholder keeps what it is given.
    fw::Vec2f GetPosition() const noexcept { return position; }
    fw::Vec2f position;
    // Equips the item of the index (resetting its charges, announcing it); the placeholder keeps the
    // last request and counts them.
    void EquipItem(std::int32_t itemIndex, bool resetCharges, bool announce) noexcept {
        equippedItem = itemIndex;
        equipResetCharges = resetCharges;
        equipAnnounced = announce;
        ++equipCount;
    }
    std::int32_t equippedItem = -1;
    bool equipResetCharges = false;
    bool equipAnnounced = false;
    std::int32_t equipCount = 0;

    // What projectiles read and call (placeholder until the player lands: a hit is always taken and
    // its source kept).
    fw::Vec2f previousPosition;
    // Relative to the position.
    CollisionBox hitbox{-5.0f, -4.0f, 10.0f, 12.0f};
    // 0 on the ground; moveAnimation 22 is standing.
    std::int32_t state = 0;
    std::int32_t moveAnimation = 22;
    fw::Vec2f GetPreviousPosition() const noexcept { return previousPosition; }
    const CollisionBox& GetHitbox() const noexcept { return hitbox; }
    bool TakeHit(const OwnerRef& source) {
        hitsTaken.push_back(source);
        return true;
    }
    std::vector<OwnerRef> hitsTaken;

    // Strikes: sweeps the hittable objects with a strike circle (kind, room or none, strike id, centre,
    // direction, radius, aim point or zero); true when something was struck. The placeholder strikes
    // nothing.
    bool StrikeSweep(std::int32_t /*kind*/, Room* /*room*/, std::int32_t /*strikeId*/, fw::Vec2f /*centre*/,
                     fw::Vec2f /*direction*/, float /*radius*/, fw::Vec2f /*aimPoint*/) {
        return false;
    }
};

}  // namespace game
