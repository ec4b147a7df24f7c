#pragma once

#include <cstdint>
#include <span>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"

namespace game {

// Placeholder until doors land: a door keeps its side, cell, state, sealed flag and hit points; it
// unlocks, opens and breaks as the room asks, but neither animates, draws nor touches tiles.
class RoomDoor {
public:
    // A door at this cell does not exist.
    static constexpr fw::IntPoint2 NoDoorCell{0, 0};
    static constexpr std::int32_t Absent = 8;

    RoomDoor(std::int32_t side, fw::IntPoint2 cell) noexcept
        : cell_(cell), state_(cell == NoDoorCell ? Absent : 1), side_(side) {}

    fw::IntPoint2 Cell() const noexcept { return cell_; }
    void SetCell(fw::IntPoint2 cell) noexcept { cell_ = cell; }
    std::int32_t State() const noexcept { return state_; }
    void SetStateValue(std::int32_t state) noexcept { state_ = state; }
    std::int32_t Side() const noexcept { return side_; }
    bool IsSealed() const noexcept { return sealed_; }
    void SetSealed(bool sealed) noexcept { sealed_ = sealed; }

    void MakeHidden() noexcept { hitPoints_ = 10.0f; }
    bool IsHidden() const noexcept { return Exists() && hitPoints_ > 0.0f; }
    bool IsLocked() const noexcept { return !IsHidden() && (state_ == 1 || state_ == 4); }
    bool Unlock() noexcept {
        if (IsHidden() || (state_ != 1 && state_ != 4)) {
            return false;
        }
        state_ = 6;
        return true;
    }
    void Open(bool instant) noexcept {
        if (!Exists() || IsHidden()) {
            return;
        }
        if (instant) {
            state_ = 3;
        } else if (state_ == 2 || state_ == 5) {
            state_ = 0;
        }
    }
    void SetState(bool locked, bool instant, std::span<std::uint8_t>) noexcept {
        if (Exists()) {
            state_ = locked ? (instant ? 4 : 1) : (instant ? 5 : 2);
        }
    }
    void SetSeals(std::int32_t, std::span<std::uint8_t>) noexcept {}
    void HitSeals() noexcept {}
    // A hidden door gives way to hits of kind 3; true on the hit that breaks it.
    bool TakeHit(std::int32_t kind, float damage) noexcept {
        if (!IsHidden() || kind != 3) {
            return false;
        }
        hitPoints_ -= damage;
        if (hitPoints_ > 0.0f) {
            return false;
        }
        hitPoints_ = 0.0f;
        state_ = Absent;
        return true;
    }
    bool OccupiesTile(std::int32_t x, std::int32_t y) const noexcept {
        if (!Exists()) {
            return false;
        }
        const std::int32_t tx = 2 * cell_.X;
        const std::int32_t ty = 2 * cell_.Y;
        const bool vertical = side_ == 1 || side_ == 2;
        return x >= tx && x < tx + (vertical ? 2 : 6) && y >= ty && y < ty + (vertical ? 6 : 2);
    }
    void SpawnDebris() noexcept {}
    // The area the player crosses to leave through the door; empty for the no-door cell.
    fw::IntRect PassRect() const noexcept {
        if (cell_ == NoDoorCell) {
            return {};
        }
        const bool vertical = side_ == 1 || side_ == 2;
        const std::int32_t x = 16 * cell_.X;
        const std::int32_t y = 16 * cell_.Y;
        const std::int32_t width = (vertical ? 16 : 48) + 16;
        const std::int32_t height = (vertical ? 48 : 16) + 16;
        switch (side_) {
            case 8: return {x - 8, y + 16, width, height};
            case 4: return {x - 8, y - 32, width, height};
            case 2: return {x + 16, y - 8, width, height};
            default: return {x - 32, y - 8, width, height};
        }
    }

private:
    bool Exists() const noexcept { return state_ != Absent && cell_ != NoDoorCell; }

    fw::IntPoint2 cell_;
    std::int32_t state_;
    std::int32_t side_;
    bool sealed_ = false;
    float hitPoints_ = 0.0f;
};

}  // namespace game
