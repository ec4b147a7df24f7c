// The pickups a regular actor drops when it dies, revives or is held dying by a knockback.
#include <limits>

#include "framework/math/ScalarMath.h"
#include "game/data/TemplateB.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/RandomSource.h"
#include "game/world/PickupPool.h"

namespace game {
namespace {

// The largest currency kind, given once more to a large actor whose reward ran out.
constexpr std::int32_t BonusKind = 4;
// The smallest change: a few always spill.
constexpr std::int32_t ChangeKind = 0;
constexpr float ChangeLaunch = 0.75f;
// Launches spread within about 80 degrees either side of the direction.
constexpr float SpreadWidth = 2.7925f;
constexpr float SpreadStart = 1.3963f;

// A unit vector at a random angle for a zero direction, otherwise the direction turned by a random
// angle of the spread. One draw either way.
fw::Vec2f LaunchAlong(fw::Vec2f direction, RandomSource& random) {
    const float r = random.NextFloat();
    if (direction == fw::Vec2f::Zero) {
        return GeometryHelpers::RotateVector(fw::Vec2f::UnitX, r * fw::ScalarMath::TwoPi);
    }
    return GeometryHelpers::RotateVector(direction, r * SpreadWidth - SpreadStart);
}

}  // namespace

void TemplateB::DropPickups(std::int32_t count, fw::Vec2f direction) {
    RandomSource& random = RandomSource::Instance();
    PickupRing& ring = PickupPool::Instance().Ring();
    const auto& values = PickupPool::ValueTable();
    constexpr std::int32_t AllOfIt = std::numeric_limits<std::int32_t>::max();

    std::int32_t s = count < 1 ? Reward : count;
    if (count >= 1 || Reward >= 1) {
        // From the largest kind down: a kind that no longer fits is not tried again. Kinds worth
        // nothing would never end the payout and are passed over; the payout stops when none fits.
        auto kind = static_cast<std::int32_t>(values.size()) - 1;
        while (Reward >= 1 && s >= 1) {
            while (kind >= 0 &&
                   (values[static_cast<std::size_t>(kind)] <= 0 || values[static_cast<std::size_t>(kind)] > s)) {
                --kind;
            }
            if (kind < 0) {
                break;
            }
            const std::int32_t value = values[static_cast<std::size_t>(kind)];
            ring.Spawn(kind, Position, LaunchAlong(direction, random));
            Reward -= value;
            s -= value;
        }
        if (Reward < 1 && s == AllOfIt) {
            ring.Spawn(BonusKind, Position, LaunchAlong(direction, random));
        }
    }

    const std::int32_t change = random.NextInRange(4, 8);
    for (std::int32_t i = 0; i < change; ++i) {
        fw::Vec2f launch = LaunchAlong(direction, random);
        if (direction == fw::Vec2f::Zero) {
            launch = launch * ChangeLaunch;
        }
        ring.Spawn(ChangeKind, Position, launch);
    }
}

}  // namespace game
