#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "game/world/InteractiveObject.h"

namespace game {

// Placeholder until rooms land: an empty tile grid of 42x30 tiles and no objects to notify.
class Room {
public:
    static constexpr std::int32_t TileColumns = 42;
    static constexpr std::int32_t TileRows = 30;

    std::span<const std::uint8_t> TileGrid() const noexcept { return tiles_; }
    void NotifyObjects() {}
    // 2 makes the room's rewards draw from the rarer room context.
    std::int32_t rewardVariant = 0;

    // The room's identifier (read by the touch controls).
    std::int32_t Id = 0;

private:
    std::array<std::uint8_t, TileColumns * TileRows> tiles_{};

public:
    using ObjectList = std::vector<std::unique_ptr<InteractiveObject>>;

    // What a stored run keeps of a room, answered from the fields below (tests set them directly
    // until rooms land). A feature cell counts as set when both its coordinates are 0 or more.
    std::int32_t TemplateIndex() const noexcept { return templateIndex; }
    std::int32_t Kind() const noexcept { return kind; }
    std::int32_t SubKind() const noexcept { return subKind; }
    std::int32_t EncounterValue() const noexcept { return encounterValue; }
    std::int32_t DeviceStateA() const noexcept { return deviceStateA; }
    std::int32_t FeatureACellX() const noexcept { return featureACell.X; }
    std::int32_t FeatureACellY() const noexcept { return featureACell.Y; }
    std::int32_t FeatureBCellX() const noexcept { return featureBCell.X; }
    std::int32_t FeatureBCellY() const noexcept { return featureBCell.Y; }
    std::int32_t FeatureBKind() const noexcept {
        return featureBCell.X >= 0 && featureBCell.Y >= 0 ? featureBKind : 0;
    }
    bool IsFeatureCReady() const noexcept { return featureCCell.X >= 0 && featureCCell.Y >= 0 && chestState == 0; }
    // A dormant chest holds the fight back; otherwise the room is clear once no actor is left alive.
    bool IsCleared() const noexcept { return chestState == 0 || liveActors == 0; }
    // Absent until the room has placed objects; an entry may be empty.
    const std::optional<ObjectList>& Objects() const noexcept { return objects; }

    std::int32_t templateIndex = 0;
    std::uint8_t kind = 0;
    std::int32_t subKind = 0;
    std::int32_t encounterValue = 0;
    std::int32_t deviceStateA = 6;
    fw::IntPoint2 featureBCell{-1, -1};
    std::uint8_t featureBKind = 0;
    fw::IntPoint2 featureACell{-1, -1};
    fw::IntPoint2 featureCCell{0, 0};
    std::int32_t chestState = 6;
    std::int32_t liveActors = 0;
    std::optional<ObjectList> objects;
    // Tile collision: destroyed decor frees its tiles; mode-3 sweeps ask whether a door stands on a
    // tile (no doors until they land).
    std::span<std::uint8_t> TileGrid() noexcept { return tiles_; }
    bool AnyDoorOccupiesTile(std::int32_t /*x*/, std::int32_t /*y*/) const noexcept { return false; }
};

}  // namespace game
