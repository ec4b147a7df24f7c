#include "game/interface/ChoicePanelGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;
using atlas::Row;
using fw::IntRect;

ChoicePanelGroup::ChoicePanelGroup()
    : ChoiceArrowRects{IntRect(461, 17, 4, 7), IntRect(466, 17, 4, 7)},
      ChoiceAuraRects(Row<14>(0, 1808, 48, 64, 48, 0)),
      PanelTextColor(Rgb(255, 173, 59)),
      PanelAltTextColor(Rgb(81, 196, 63)),
      PanelDimTextColor(Rgb(35, 109, 122)) {
    // The first 34 flags' icons run down one column of the sheet, the rest down another.
    for (std::int32_t r = 0; r < RunFlagCount; ++r) {
        ChoiceIconRects[static_cast<std::size_t>(r)] =
            r < 34 ? Row<3>(1904, 48 * r, 48, 48, 48, 0) : Row<3>(416, 1056 + 48 * (r - 34), 48, 48, 48, 0);
    }
}

}  // namespace game
