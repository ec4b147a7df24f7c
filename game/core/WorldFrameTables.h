#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"

namespace game {

// The sprite catalog's world tables: doors, rooms and their eight art themes, the sprites drawn by
// the data-table records and the floor, and the interactive objects' animations. Built once, in
// full, by the constructor; never changed afterwards.
struct WorldFrameTables {
    WorldFrameTables();

    static constexpr std::int32_t DoorSideCount = 4;
    static constexpr std::int32_t DoorStateCount = 7;
    static constexpr std::int32_t DoorPieceVariantCount = 3;
    static constexpr std::int32_t DoorPieceCount = 6;
    static constexpr std::int32_t DoorPieceStateCount = 11;
    static constexpr std::int32_t ThemeCount = 8;
    static constexpr std::int32_t PaletteSize = 14;

    // Frame counts per animation of the interactive objects (data delivered with the art).
    static constexpr std::array<std::int32_t, 5> ObjectCountsA = {6, 4, 4, 6, 4};
    static constexpr std::array<std::int32_t, 5> ObjectCountsB = {4, 6, 4, 4, 6};
    static constexpr std::array<std::int32_t, 3> ObjectCountsC = {4, 6, 8};

    std::array<std::array<FrameStrip, DoorStateCount>, DoorSideCount> doorFrames;
    std::array<FrameStrip, 2> doorSmallFrames;
    std::array<std::array<std::array<OptionalStrip, DoorPieceStateCount>, DoorPieceCount>, DoorPieceVariantCount>
        doorPieceFrames;
    std::array<std::array<OptionalStrip, 3>, 5> roomStripTable;
    FrameStrip roomSmallFrames;
    FrameStrip strip32Short;
    FrameStrip strip32Long;
    std::array<std::array<fw::PackedColor, PaletteSize>, ThemeCount> themePalettes;
    // Per theme a list of strips; theme 4 has none (empty, not absent).
    std::array<std::vector<FrameStrip>, ThemeCount> themeFramesA;
    std::array<FrameStrip, ThemeCount> themeFramesB;
    std::array<std::array<FrameStrip, 5>, ThemeCount> themeFramesC;
    FrameStrip templateFramesA;
    FrameStrip templateFramesB;
    FrameStrip templateFramesC;
    FrameStrip templateFramesD;
    FrameStrip templateFramesE;
    FrameStrip templateFramesF;
    FrameStrip templateFramesG;
    std::array<OptionalStrip, 5> templateSizedStrips;
    std::array<fw::Vec2f, 5> templateSizedOrigins;
    std::array<FrameStrip, 2> templateTallStrips;
    std::array<FrameStrip, 2> floorLargeFrames;
    std::array<std::int32_t, 5> objectCountsA{};
    std::array<std::int32_t, 5> objectCountsB{};
    std::array<std::array<FrameStrip, 5>, 13> objectFramesA;
    std::array<std::array<FrameStrip, 5>, 73> objectFramesB;
    std::array<fw::Vec2f, 2> objectOrigins;
    std::array<std::int32_t, 3> objectCountsC{};
    std::array<FrameStrip, 3> objectFramesC;
    std::array<FrameStrip, 5> roomFramesA;
    std::array<FrameStrip, 5> roomFramesB;
    std::array<FrameStrip, 5> roomFramesC;
    FrameStrip roomFramesD;
    FrameStrip roomFramesE;
    FrameStrip roomFramesF;
    std::array<FrameStrip, 4> roomFramesG;

    fw::Vec2f strip32Origin;
    fw::Vec2f templateFramesAOrigin;
    fw::Vec2f templateFramesBOrigin;
    fw::Vec2f templateFramesCOrigin;
    fw::Vec2f templateFramesDOrigin;
    fw::Vec2f templateFramesEOrigin;
    fw::Vec2f templateFramesFOrigin;
    fw::Vec2f templateFramesGOrigin;
    fw::Vec2f templateTallOrigin;
    fw::Vec2f floorLargeOrigin;
    fw::IntRect roomBannerFrame;

    // The dark doorway drawn in an open door's gap.
    std::optional<fw::IntRect> doorwayRect;
    fw::PackedColor doorwayColour;

    // Builds objectFramesB from the given counts (the layout holds for any counts).
    static std::array<std::array<FrameStrip, 5>, 73> BuildObjectFramesB(const std::array<std::int32_t, 5>& counts);
};

}  // namespace game
