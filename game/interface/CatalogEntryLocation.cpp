/*
 * Turns a global catalogue index into a group, a page and the entry shown there. The constructor
 * works everything out once. The short form passes the game's singletons on to the long one, which
 * reads only its arguments. State reads through a pointer into the profile's vectors, so the
 * profile has to outlive the location, while Title looks its text up at each call.
 */
#include "game/interface/CatalogEntryLocation.h"

#include <array>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// The page grid of one group, with the index of its frame among the options frames and of its
// title in text section 3.
struct GroupLayout {
    std::int32_t group;
    std::int32_t columns;
    std::int32_t rows;
    std::size_t frameEntry;
    std::int32_t titleEntry;
};

// The order has to match the counts, states and slots arrays in the constructor, since one index g
// picks from all four. The pages hold 24, 10, 4 and 10 slots.
constexpr std::array<GroupLayout, 4> Layouts = {{
    {0, 8, 3, 3, 34},
    {1, 5, 2, 4, 35},
    {2, 4, 1, 5, 36},
    {4, 5, 2, 4, 37},
}};

// The sign is tested before the cast, which would turn a negative index into a huge unsigned one.
std::int32_t Element(const std::vector<std::int32_t>& values, std::int32_t index, std::int32_t missing) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                                          : missing;
}

}  // namespace

CatalogEntryLocation::GroupSizes CatalogEntryLocation::SizesOf(const TemplateBDatabase& groups,
                                                               const TemplateADatabase& templates) {
    return GroupSizes{groups.Count(0), groups.Count(1), groups.Count(2), templates.Count()};
}

CatalogEntryLocation::CatalogEntryLocation(std::int32_t globalIndex)
    : CatalogEntryLocation(globalIndex, SizesOf(TemplateBDatabase::Instance(), TemplateADatabase::Instance()),
                           PlayerProfile::Instance(), SpriteAtlasCatalog::Instance()) {}

CatalogEntryLocation::CatalogEntryLocation(std::int32_t globalIndex, const GroupSizes& sizes,
                                           const PlayerProfile& profile, const SpriteAtlasCatalog& catalog) {
    const std::array<std::int32_t, 4> counts = {sizes.First, sizes.Second, sizes.Third, sizes.Featured};
    const std::array<const std::vector<std::int32_t>*, 4> states = {
        &profile.DiscoveryGroup0, &profile.DiscoveryGroup1, &profile.DiscoveryGroup2, &profile.DiscoveryTemplates};
    const std::array<const std::vector<std::int32_t>*, 4> slots = {
        &profile.DiscoveryOrder0, &profile.DiscoveryOrder1, &profile.DiscoveryOrder2, &profile.DiscoveryTemplateOrder};
    // The first three groups end where their counts say; everything after them is the last group,
    // also past its end. The sums run in 64 bits, so no count overflows them.
    std::size_t g = 0;
    // With counts of 30, 12 and 5, index 35 passes the first group and stops in the second: first
    // is 30, IndexInGroup is 5, Page is 5 / 10 = 0 and PageCount is 12 / 10 + 1 = 2. An empty
    // group is stepped over, and a negative index stays in the first.
    std::int64_t first = 0;
    while (g < 3 && globalIndex >= first + counts[g]) {
        first += counts[g];
        ++g;
    }
    const GroupLayout& layout = Layouts[g];
    Group = layout.group;
    FirstIndex = static_cast<std::int32_t>(first);
    IndexInGroup = static_cast<std::int32_t>(globalIndex - first);
    Columns = layout.columns;
    Rows = layout.rows;
    GroupSize = counts[g];
    const std::int32_t pageSize = Columns * Rows;
    Page = IndexInGroup / pageSize;
    PageCount = GroupSize / pageSize + 1;
    const auto& frames = catalog.GetOptionsFrames();
    // A frame list that is too short gives a default rectangle instead of a read past its end.
    Frame = layout.frameEntry < frames.size() ? frames[layout.frameEntry] : fw::IntRect();
    // Only the address is kept, so later changes to the profile's states show through State.
    States = states[g];
    TitleEntry = layout.titleEntry;
    // A slot past the group, or one the slot table does not reach, shows nothing.
    EntryIndex = IndexInGroup < GroupSize ? Element(*slots[g], IndexInGroup, -1) : -1;
    // Any negative value from the slot table becomes the one empty marker, -1.
    if (EntryIndex < 0) {
        EntryIndex = -1;
    }
}

std::int32_t CatalogEntryLocation::State() const noexcept {
    return States == nullptr || IsEmpty() ? 0 : Element(*States, EntryIndex, 0);
}

const std::string& CatalogEntryLocation::Title() const { return TextTables::Instance().GetSection3Text(TitleEntry); }

}  // namespace game
