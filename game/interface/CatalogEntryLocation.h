#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/IntRect.h"

namespace game {

class PlayerProfile;
class SpriteAtlasCatalog;
class TemplateADatabase;
class TemplateBDatabase;

// One slot of the codex's catalogue, which runs through four groups: the three groups of the
// regular actors' templates, then the featured actors' templates (group 4; 3 is not used). A global
// index places the slot in its group, on its page, and names the entry the profile's slot table
// shows there. A slot past the end of its group or of the slot table, or at a negative index, is
// empty.
struct CatalogEntryLocation {
    // The entry counts of the four groups, in catalogue order.
    struct GroupSizes {
        std::int32_t First = 0;
        std::int32_t Second = 0;
        std::int32_t Third = 0;
        std::int32_t Featured = 0;
    };

    // From the game's databases, profile and catalog.
    explicit CatalogEntryLocation(std::int32_t globalIndex);
    CatalogEntryLocation(std::int32_t globalIndex, const GroupSizes& sizes, const PlayerProfile& profile,
                         const SpriteAtlasCatalog& catalog);
    static GroupSizes SizesOf(const TemplateBDatabase& groups, const TemplateADatabase& templates);

    std::int32_t Group = 0;
    std::int32_t IndexInGroup = 0;
    // The database index the slot shows; negative for an empty slot.
    std::int32_t EntryIndex = -1;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t GroupSize = 0;
    std::int32_t Page = 0;
    // One more than the whole pages: a group that fills its last page exactly shows an empty one.
    std::int32_t PageCount = 0;
    fw::IntRect Frame;
    // The profile's discovery states of the group, indexed by EntryIndex.
    const std::vector<std::int32_t>* States = nullptr;
    // Section 3 of the text tables holds the group's title here; read it when drawing, so that a
    // language change shows at once.
    std::int32_t TitleEntry = 0;
    std::int32_t FirstIndex = 0;

    bool IsEmpty() const noexcept { return EntryIndex < 0; }
    // The entry's discovery state; 0 for an empty slot or one the states do not reach.
    std::int32_t State() const noexcept;
    const std::string& Title() const;
};

}  // namespace game
