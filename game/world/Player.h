#pragma once

#include <cstdint>
#include <span>

namespace game {

class Room;

// Placeholder until the player lands: no player exists yet (the placeholder floor makes none), and its
// effect routine shows no effects.
class Player {
public:
    // Lands the player in the room (an arrival's effects and sounds at the player's position).
    void OnLanded(bool, bool, std::span<const std::uint8_t>, Room&) {}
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
};

}  // namespace game
