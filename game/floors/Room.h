#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/world/InteractiveObject.h"

namespace game {

// Placeholder until rooms land: an empty tile grid of 42x30 tiles and no objects to notify.
class Room {
public:
    static constexpr std::int32_t TileColumns = 42;
    static constexpr std::int32_t TileRows = 30;

    std::span<const std::uint8_t> TileGrid() const noexcept { return tiles_; }
    void NotifyObjects() {}

    // The secret spot's tile; (-1, -1) when the room has none. It counts as set when both
    // coordinates are 0 or more.
    std::int32_t FeatureBCellX() const noexcept { return featureBCellX_; }
    std::int32_t FeatureBCellY() const noexcept { return featureBCellY_; }
    void SetFeatureBCell(std::int32_t x, std::int32_t y) noexcept {
        featureBCellX_ = x;
        featureBCellY_ = y;
    }
    // What the secret spot holds when its tile is set, else 0.
    std::int32_t FeatureBKind() const noexcept {
        return featureBCellX_ >= 0 && featureBCellY_ >= 0 ? featureBKind : 0;
    }

    // 0 = nothing to reveal, otherwise the spot's kind.
    std::int32_t featureBKind = 0;

private:
    std::array<std::uint8_t, TileColumns * TileRows> tiles_{};
    std::int32_t featureBCellX_ = -1;
    std::int32_t featureBCellY_ = -1;

public:
    using ObjectList = std::vector<std::unique_ptr<InteractiveObject>>;

    // The landmark's tile; (-1, -1) when the room has none.
    std::int32_t FeatureACellX() const noexcept { return featureACellX_; }
    std::int32_t FeatureACellY() const noexcept { return featureACellY_; }
    void SetFeatureACell(std::int32_t x, std::int32_t y) noexcept {
        featureACellX_ = x;
        featureACellY_ = y;
    }

    // What a stored run keeps of a room, answered from the fields below (tests set them directly
    // until rooms land).
    std::int32_t TemplateIndex() const noexcept { return templateIndex; }
    std::int32_t Kind() const noexcept { return kind; }
    std::int32_t SubKind() const noexcept { return subKind; }
    std::int32_t EncounterValue() const noexcept { return encounterValue; }
    std::int32_t DeviceStateA() const noexcept { return deviceStateA; }
    bool IsFeatureCReady() const noexcept { return featureCCellX >= 0 && featureCCellY >= 0 && chestState == 0; }
    // A dormant chest holds the fight back; otherwise the room is clear once no actor is left alive.
    bool IsCleared() const noexcept { return chestState == 0 || liveActors == 0; }
    // Absent until the room has placed objects; an entry may be empty.
    const std::optional<ObjectList>& Objects() const noexcept { return objects; }

    std::int32_t templateIndex = 0;
    std::uint8_t kind = 0;
    std::int32_t subKind = 0;
    std::int32_t encounterValue = 0;
    std::int32_t deviceStateA = 6;
    std::int32_t featureCCellX = 0;
    std::int32_t featureCCellY = 0;
    std::int32_t chestState = 6;
    std::int32_t liveActors = 0;
    std::optional<ObjectList> objects;

private:
    std::int32_t featureACellX_ = -1;
    std::int32_t featureACellY_ = -1;
};

}  // namespace game
