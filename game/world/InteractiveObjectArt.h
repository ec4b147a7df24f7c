#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "game/core/FrameStrip.h"

// Names shared by the interactive object's update, interaction and draw slices.
namespace game::objectart {

// The objects' sheet and the price tag's sheet, both of the world texture set.
constexpr std::int32_t WorldSet = 3;
constexpr std::int32_t ObjectSheet = 3;
constexpr std::int32_t PriceSheet = 0;

// Animation rows: intro, idle, hit reaction, selected, refused purchase.
constexpr std::int32_t IntroRow = 0;
constexpr std::int32_t IdleRow = 1;
constexpr std::int32_t HitRow = 2;
constexpr std::int32_t SelectedRow = 3;
constexpr std::int32_t RefusedRow = 4;
// Equipment overlay rows: resting, playing once, selected.
constexpr std::int32_t OverlayRest = 0;
constexpr std::int32_t OverlayOnce = 1;
constexpr std::int32_t OverlaySelected = 2;

// Shake channels: the world's impacts, a health or currency price tag, object feedback.
constexpr std::int32_t WorldChannel = 0;
constexpr std::int32_t HealthPriceChannel = 2;
constexpr std::int32_t CurrencyPriceChannel = 3;
constexpr std::int32_t FeedbackChannel = 5;

// Slot items: kinds 43-50 stand for slot ids 2-9 (kind - 41), kind 51 for an open slot.
constexpr std::int32_t FirstSlotItemKind = 43;
constexpr std::int32_t LastNumberedSlotKind = 50;
constexpr std::int32_t OpenSlotKind = 51;
constexpr std::int32_t SlotIdOffset = 41;

// Profile options: striking rerolls a free object; striking restocks a displayed one.
constexpr std::int32_t RerollOption = 8;
constexpr std::int32_t RestockOption = 21;

// Frame i of a strip, or none when it has no such frame.
template <typename Strip>
const fw::IntRect* FrameAt(const Strip& strip, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < strip.size() ? &strip[static_cast<std::size_t>(i)] : nullptr;
}

// Strip (row, column) of a table of rows, or none outside it.
template <typename Table>
const FrameStrip* RowAt(const Table& table, std::int32_t row, std::int32_t column) {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.size() ||
        static_cast<std::size_t>(column) >= table[static_cast<std::size_t>(row)].size()) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace game::objectart
