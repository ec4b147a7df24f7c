/*
 * Holds the active pickups in a fixed ring and turns finished ones into profile currency. Spawning
 * fills the slot after the newest, and updating closes gaps by swapping in the last active pickup.
 * Eviction, collection and emptying the ring all go through the same crediting step. The frame and
 * worth tables are looked up by kind, and the pickups read them too.
 */
#include "game/world/PickupPool.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/base/Errors.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

void CheckKind(std::int32_t kind) {
    if (kind < 0 || kind >= PickupPool::KindCount) {
        throw fw::ArgumentOutOfRangeError("pickup kind " + std::to_string(kind) + " is outside 0-4");
    }
}

std::array<FrameStrip, PickupPool::KindCount> BuildFrames() {
    return {FrameStrip{fw::IntRect(1552, 128, 16, 16)}, MakeStrip(7, 16, 16, 1568, 128), MakeStrip(7, 16, 16, 1680, 128),
            MakeStrip(7, 16, 16, 1792, 128), MakeStrip(7, 16, 16, 1648, 144)};
}

}  // namespace

PickupRing::PickupRing() : storage_(std::make_unique<std::array<Pickup, Capacity>>()), slots_(*storage_) {}

void PickupRing::Spawn(std::int32_t kind, fw::Vec2f position, fw::Vec2f launch) {
    CheckKind(kind);
    if (count_ == Capacity) {
        // The oldest must be credited before its slot is reused. With start 0 and count 400, start
        // becomes 1 and count 399, so the new pickup goes to slot 400 % 400 = 0.
        PickupPool::Credit(Slot(start_));
        start_ = (start_ + 1) % Capacity;
        --count_;
    }
    Slot(start_ + count_).Activate(kind, position, launch);
    ++count_;
}

void PickupRing::UpdateAll(float dt, fw::Vec2f target) {
    std::int32_t i = start_;
    while (i < start_ + count_) {
        Pickup& pickup = Slot(i);
        if (!pickup.Update(dt, target)) {
            ++i;
            continue;
        }
        PickupPool::Credit(pickup);
        --count_;
        // The last active pickup fills the gap, and i stays put so that it still gets its step in
        // this pass. With slots 5 to 8 active and 6 collected, 8 moves into 6 and the count drops
        // to 3.
        std::swap(pickup, Slot(start_ + count_));
    }
}

void PickupRing::DrawAll(fw::QuadBatch& batch, fw::Vec2f offset) {
    for (std::int32_t i = 0; i < count_; ++i) {
        Slot(start_ + i).Draw(batch, offset);
    }
}

void PickupRing::CollectAll() {
    for (std::int32_t i = 0; i < count_; ++i) {
        PickupPool::Credit(Slot(start_ + i));
    }
    count_ = 0;
}

const Pickup& PickupRing::At(std::int32_t i) const {
    if (i < 0 || i >= count_) {
        throw fw::IndexOutOfRangeError("pickup index out of range");
    }
    return slots_[static_cast<std::size_t>((start_ + i) % Capacity)];
}

PickupPool& PickupPool::Instance() {
    static PickupPool instance;
    return instance;
}

const FrameStrip& PickupPool::SpriteFrames(std::int32_t kind) {
    CheckKind(kind);
    // Built on first use and kept until the program ends, because pickups hold pointers into it.
    static const std::array<FrameStrip, KindCount> frames = BuildFrames();
    return frames[static_cast<std::size_t>(kind)];
}

const std::array<std::int32_t, PickupPool::KindCount>& PickupPool::ValueTable() noexcept {
    static constexpr std::array<std::int32_t, KindCount> values = {1, 2, 5, 10, 25};
    // Payouts loop "while the amount is at least a kind's worth": a worth below 1 would never end.
    static_assert(std::ranges::all_of(values, [](std::int32_t v) { return v >= 1; }));
    return values;
}

void PickupPool::Credit(const Pickup& pickup) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t value = pickup.Value();
    if (value == SpecialValue) {
        // Lowering the count before adding one makes it stop at the limit instead of passing it.
        profile.SpecialPickupCount = std::min(profile.SpecialPickupCount, PlayerProfile::CurrencyLimit - 1) + 1;
        return;
    }
    // The sum is taken in 64 bits because a 32-bit one could overflow before the cap is applied.
    const std::int64_t sum = std::int64_t{profile.Currency} + value;
    profile.SetCurrency(static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
}

}  // namespace game
