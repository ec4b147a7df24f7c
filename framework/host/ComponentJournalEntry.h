#pragma once

#include <cstdint>
#include <functional>

namespace fw {

// An item waiting to be merged into an ordered list, with its position in the journal as tie-breaker.
// Entries are equal when their items are; the position is not compared.
template <typename TItem>
struct ComponentJournalEntry {
    std::int32_t Order = -1;
    TItem Item{};

    ComponentJournalEntry() = default;
    ComponentJournalEntry(std::int32_t order, TItem item) : Order(order), Item(std::move(item)) {}

    static ComponentJournalEntry SearchKey(TItem item) { return ComponentJournalEntry(-1, std::move(item)); }

    std::size_t Hash() const { return std::hash<TItem>{}(Item); }
    bool Equals(const ComponentJournalEntry& other) const { return Item == other.Item; }
};

}  // namespace fw
