#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/world/CollisionBox.h"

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

    // The hitbox by which rooms place the player at a door and test it against doors (relative to the
    // position; the feet are at position.y + 8).
    CollisionBox GetHitbox() const noexcept { return hitbox; }
    CollisionBox hitbox{-5.0f, -4.0f, 10.0f, 12.0f};

    // What taking an interactive object does to the player; the placeholder records the calls.
    void PushStatusIcon(std::int32_t kind) { statusIconsPushed.push_back(kind); }
    void RefillCharges() noexcept { ++refillCount; }
    void RefreshItemHud(bool announce) noexcept {
        ++itemHudRefreshCount;
        itemHudAnnounced = announce;
    }
    std::vector<std::int32_t> statusIconsPushed;
    std::int32_t refillCount = 0;
    std::int32_t itemHudRefreshCount = 0;
    bool itemHudAnnounced = false;
};

}  // namespace game
