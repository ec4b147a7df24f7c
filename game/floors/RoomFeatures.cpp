/*
 * Finds room for two optional features in a room's tiles and runs the chest from waking to payout.
 * FindFeatureArea picks a free area standing on ground, and PlaceFeatureA and PlaceFeatureB store
 * the result in the room, so later calls keep the same place. RevealFeatureB uses up feature B and
 * turns it into dropped objects. For the chest, ActivateChest shuts the doors and starts the
 * combat, OpenChest launches the waiting objects and sets rewardRemaining, and DropReward pays
 * that amount out as pickups.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/AchievementTracker.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"

namespace game {
namespace {

constexpr std::int32_t BaseLevel = 1;
// On the base level every room shows its spot in the same place.
constexpr fw::IntPoint2 BaseLevelSpotTile{36, 22};
// Sizes here are in tiles, and a cell is two tiles wide and high, so a feature spans three cells.
constexpr std::int32_t FeatureWidth = 6;
constexpr std::int32_t SpotHeight = 4;
constexpr std::int32_t LandmarkHeight = 6;
// Last tile index (plus a row's worth) at which each area still fits above its ground row.
constexpr std::int32_t SpotSearchLimit = 1132;
constexpr std::int32_t LandmarkSearchLimit = 1048;
// The left column must stay below this value, so an area six tiles wide ends at column 41 at the
// latest.
constexpr std::int32_t FeatureMaxTileX = 37;
constexpr std::uint8_t SolidTile = 32;
constexpr std::uint8_t WalkerSolidTile = 8;

constexpr std::int32_t FoundObjectKind = 35;
constexpr std::int32_t CollectibleObjectKind = 34;
constexpr float FoundObjectDelay = 0.15f;

constexpr std::int32_t ChestAppearEffect = 138;
constexpr std::int32_t ChestWakeSound = 158;
constexpr std::int32_t ChestOpenSound = 157;
constexpr std::int32_t ChestOpenedAchievement = 27;
constexpr float ChestObjectDelayStep = 0.15f;
constexpr float RewardSecondsPerObject = 0.15f;
constexpr float EmptyRewardSeconds = 0.01f;
constexpr fw::Vec2f SmallPickupLaunch{0.75f, 0.0f};

// The collectible bits each level hides (none on levels 1, 4 and 7).
constexpr std::array<std::uint32_t, 8> CollectibleMasks = {0x421, 0, 0x842, 0x1084, 0, 0x2108, 0x4210, 0};

// Each non-zero mask has three bits, five apart, and no two levels share one: level 0's 0x421 is
// bits 0, 5 and 10. A level outside the table hides nothing.
std::uint32_t CollectibleMask(std::int32_t level) noexcept {
    return level >= 0 && level < static_cast<std::int32_t>(CollectibleMasks.size())
               ? CollectibleMasks[static_cast<std::size_t>(level)]
               : 0;
}

// The level still hides a collectible the player is looking for.
bool IsCollectibleDue(const PlayerProfile& profile) noexcept {
    const std::uint32_t mask = CollectibleMask(profile.GameMode);
    // One missing bit is enough. On level 0 a profile holding 0x21 still lacks 0x400, so a
    // collectible is due.
    return profile.CollectiblesFlag() && mask != 0 && (profile.CollectibleBits & mask) != mask;
}

bool IsGround(std::uint8_t tile) noexcept { return tile == SolidTile || tile == WalkerSolidTile; }

// The turn runs from -shift to spread - shift as the random value goes from 0 to 1. A spread of a
// half pi with a shift of a quarter pi gives 45 degrees to either side.
fw::Vec2f TurnedRandomly(fw::Vec2f launch, float spread, float shift) {
    const float angle = RandomSource::Instance().NextFloat() * spread - shift;
    return GeometryHelpers::RotateVector(launch, angle);
}

}  // namespace

// Returns the top left tile of a free area, or nothing when no place fits. hazardCellRows includes
// the ground row: a height of 4 tiles is two cells plus one for the ground, hence 3, and a height
// of 6 likewise gives 4.
std::optional<fw::IntPoint2> Room::FindFeatureArea(std::int32_t height, std::int32_t hazardCellRows) const {
    const std::int32_t limit = height == SpotHeight ? SpotSearchLimit : LandmarkSearchLimit;
    const std::int32_t start = RandomSource::Instance().NextBelow(TileCount);
    const fw::IntPoint2 bottomCell = doorBottom.Cell();
    const bool bottomDoor = doorBottom.State() != RoomDoor::Absent && bottomCell != RoomDoor::NoDoorCell;
    auto fits = [&](std::int32_t x, std::int32_t y) {
        for (std::int32_t dy = 0; dy < height; ++dy) {
            for (std::int32_t dx = 0; dx < FeatureWidth; ++dx) {
                if (tiles_[static_cast<std::size_t>(x + dx + TileColumns * (y + dy))] != 0) {
                    return false;
                }
            }
        }
        // The whole row under the area must be ground, so a feature never hangs over an edge.
        for (std::int32_t dx = 0; dx < FeatureWidth; ++dx) {
            if (!IsGround(tiles_[static_cast<std::size_t>(x + dx + TileColumns * (y + height))])) {
                return false;
            }
        }
        // Keep clear of the gap of a bottom door in the ground row.
        if (bottomDoor && 2 * bottomCell.Y == y + height) {
            const std::int32_t gap = 2 * bottomCell.X;
            // The area is as wide as the range tested, so checking its two ends finds every
            // overlap. With the door at cell 9 the range is 18 to 24, and an area at column 12 is
            // refused because 12 + 6 reaches 18.
            auto inGap = [gap](std::int32_t tx) { return tx >= gap && tx <= gap + FeatureWidth; };
            if (inGap(x) || inGap(x + FeatureWidth)) {
                return false;
            }
        }
        // Halving turns tiles into cells: column 10 checks cells 5, 6 and 7. Hazards are sprites,
        // so the tile tests above would miss them.
        for (std::int32_t cy = y / 2; cy < y / 2 + hazardCellRows; ++cy) {
            for (std::int32_t cx = x / 2; cx < x / 2 + 3; ++cx) {
                const SpriteInstance* sprite = cellSprites[static_cast<std::size_t>(cx + CellColumns * cy)].get();
                if (sprite && sprite->Animation() && sprite->Animation()->IsHazard()) {
                    return false;
                }
            }
        }
        return true;
    };
    // The random start varies the place between rooms. The inner loop goes down one column a row
    // at a time and wraps from bottom to top, then the outer loop moves on by one tile.
    for (std::int32_t outer = 0; outer < TileColumns; ++outer) {
        for (std::int32_t inner = 0; inner < TileRows; ++inner) {
            const std::int32_t b = (outer + start + TileColumns * inner) % TileCount;
            const std::int32_t x = b % TileColumns;
            const std::int32_t y = b / TileColumns;
            // The position limits must be tested before fits, which reads tiles and cells without
            // checking its own indexes.
            if (b + TileColumns - 1 <= limit && x < FeatureMaxTileX && fits(x, y)) {
                return fw::IntPoint2{x, y};
            }
        }
    }
    return std::nullopt;
}

bool Room::PlaceFeatureB() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.GameMode == BaseLevel) {
        // The base level needs no search and ignores the room's kind. Its spot is set anew on each
        // call, so a changed LevelOneSpotKind shows up the next time.
        featureBCell = BaseLevelSpotTile;
        featureBKind = static_cast<std::uint8_t>(profile.LevelOneSpotKind);
        return true;
    }
    if (kind != 0 || !IsCollectibleDue(profile)) {
        ClearFeatureB();
        return false;
    }
    // A cell with no negative coordinate means the spot was placed before, and it is kept as it
    // is.
    if (featureBCell.X >= 0 && featureBCell.Y >= 0) {
        return true;
    }
    const std::optional<fw::IntPoint2> area = FindFeatureArea(SpotHeight, 3);
    if (!area) {
        ClearFeatureB();
        return false;
    }
    featureBKind = 1;
    featureBTimer = 0.0f;
    featureBFrame = 0;
    // Gives a delay between 1 and 5; a random value of 0.5 makes it 3.
    featureBDelay = 1.0f + 4.0f * RandomSource::Instance().NextFloat();
    featureBCell = *area;
    return true;
}

// Follows the pattern of PlaceFeatureB with a taller area, but depends on the room's kind alone
// and not on the profile.
bool Room::PlaceFeatureA() {
    if (kind != 0) {
        ClearFeatureA();
        return false;
    }
    if (HasFeatureCellA()) {
        return true;
    }
    const std::optional<fw::IntPoint2> area = FindFeatureArea(LandmarkHeight, 4);
    if (!area) {
        ClearFeatureA();
        return false;
    }
    featureATimer = 0.0f;
    featureAFrame = 0;
    featureACell = *area;
    return true;
}

// The cell stays as it is: RevealFeatureB calls this first and still needs the cell for the drop
// position.
void Room::ClearFeatureBKind() noexcept {
    featureBKind = 0;
    featureBFrame = 0;
}

void Room::RevealFeatureB(float launchX, float launchY) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (featureBKind == 0 || profile.GameMode == BaseLevel) {
        return;
    }
    // Clearing the kind before anything is dropped makes a second call return at the top, so the
    // objects appear once.
    ClearFeatureBKind();
    const bool first = !profile.SecretFoundFlag();
    const bool due = IsCollectibleDue(profile);
    if (!first && !due) {
        return;
    }
    if (!objects) {
        objects.emplace();
    }
    // New objects go behind those already in the room. With two present and both drops wanted, the
    // list grows to four, the found object takes slot 2 and the collectible slot 3. With one drop
    // wanted, it takes slot 2 either way.
    const std::size_t firstNew = objects->size();
    objects->resize(firstNew + (first ? 1 : 0) + (due ? 1 : 0));
    const fw::Vec2f launch{launchX, launchY};
    // A tile measures 8 units, so 24 and 16 lead to the middle of the area of six by four tiles.
    // Tile (10, 20) gives (104, 176).
    const auto x = static_cast<float>(8 * featureBCell.X + 24);
    const auto y = static_cast<float>(8 * featureBCell.Y + 16);
    auto drop = [&](std::size_t slot, std::int32_t objectKind, float delay) {
        auto object = std::make_unique<InteractiveObject>(objectKind, InteractiveObject::WaitingState,
                                                          InteractiveObject::CurrencyPrice, false, 0.0f, 0.0f);
        object->DropAt(x, y, launch, delay);
        (*objects)[slot] = std::move(object);
    };
    if (first) {
        drop(firstNew, FoundObjectKind, FoundObjectDelay);
    }
    if (due) {
        drop(objects->size() - 1, CollectibleObjectKind, 0.0f);
    }
}

// Restarts the chest's timer and frame with the new state. The doors are closed before the floor
// begins the combat.
void Room::ActivateChest() {
    chestState = 1;
    chestTimer = 0.0f;
    chestFrame = 0;
    ManagerS2::Instance().BeginRoom(*this, false);
    SetDoors(0, true);
    Floor::Instance().BeginRoomCombat();
    // A cell measures 16 units and the chest covers three by two cells, so its centre lies 24 and
    // 16 from the corner. Cell (10, 8) gives (184, 144).
    const fw::Vec2f centre{static_cast<float>(16 * featureCCell.X + 24), static_cast<float>(16 * featureCCell.Y + 16)};
    EffectsManager::Instance().Layer(1).Spawn(ChestAppearEffect, centre, 0.0f, 0.0f, 0, false, 0);
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    SoundManager::Instance().Play(ChestWakeSound);
}

void Room::OpenChest() {
    chestState = 3;
    chestTimer = 0.0f;
    chestFrame = 0;
    const float x = static_cast<float>(16 * featureCCell.X + 24);
    const float y = static_cast<float>(16 * featureCCell.Y + 16);
    // Out of the top of the chest, fanned over a quarter turn.
    const fw::Vec2f upward = -fw::Vec2f::UnitY;
    std::size_t objectCount = 0;
    if (objects) {
        objectCount = objects->size();
        for (std::size_t i = 0; i < objectCount; ++i) {
            InteractiveObject* object = (*objects)[i].get();
            // Empty slots and objects that are no longer waiting are passed over. The delay
            // follows the slot number, so slot 2 leaves at 0.3 even if slot 1 was skipped.
            if (object && object->IsWaiting()) {
                const fw::Vec2f launch = TurnedRandomly(upward, std::numbers::pi_v<float> / 2.0f,
                                                        std::numbers::pi_v<float> / 4.0f);
                object->DropAt(x, y, launch, ChestObjectDelayStep * static_cast<float>(i));
            }
        }
    }
    // The countdown below depends on the number of slots: three slots and an amount above zero
    // give 0.45, otherwise it is 0.01.
    rewardRemaining = ConstantTables::Instance().GetModeBaseAmount();
    rewardTimer = 0.0f;
    // A chest without objects still pours its currency (the countdown must run for the drops).
    rewardCountdown = rewardRemaining > 0 && objectCount > 0 ? RewardSecondsPerObject * static_cast<float>(objectCount)
                                                             : EmptyRewardSeconds;
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    SoundManager::Instance().Play(ChestOpenSound);
    AchievementTracker::Instance().Unlock(ChestOpenedAchievement);
}

// An n below 1 asks for everything that remains. What is paid here is taken off rewardRemaining,
// so several calls can share one payout.
void Room::DropReward(std::int32_t n) {
    PickupRing& ring = PickupPool::Instance().Ring();
    const fw::Vec2f centre{static_cast<float>(16 * featureCCell.X + 24), static_cast<float>(16 * featureCCell.Y + 16)};
    constexpr float FullTurn = 2.0f * std::numbers::pi_v<float>;
    const auto& values = PickupPool::ValueTable();
    std::int32_t budget = n < 1 ? rewardRemaining : n;
    // Largest denominations first; a kind worth nothing is never dropped (it would never use up the budget).
    for (std::int32_t k = static_cast<std::int32_t>(values.size()) - 1; k >= 0 && budget >= 1 && rewardRemaining > 0;) {
        // The same kind is dropped until its value exceeds the budget, then the next lower one is
        // tried. If the values were 1, 5 and 10, a budget of 17 would give 10, 5, 1 and 1.
        const std::int32_t value = values[static_cast<std::size_t>(k)];
        if (value >= 1 && value <= budget) {
            ring.Spawn(k, centre, TurnedRandomly(fw::Vec2f::UnitX, FullTurn, 0.0f));
            budget -= value;
            rewardRemaining -= value;
        } else {
            --k;
        }
    }
    // These extra pickups of kind 0 come on top of the payout and aren't taken off
    // rewardRemaining.
    const std::int32_t small = RandomSource::Instance().NextInRange(2, 4);
    for (std::int32_t i = 0; i < small; ++i) {
        ring.Spawn(0, centre, TurnedRandomly(SmallPickupLaunch, FullTurn, 0.0f));
    }
}

}  // namespace game
