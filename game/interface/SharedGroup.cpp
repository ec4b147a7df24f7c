/*
 * Sets the colours and atlas pieces the interface shares; only the outline colour comes from the
 * caller.
 */
#include "game/interface/SharedGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Rgb;

// Highlight and accent repeat palette entry 3, and alert repeats entry 5.
SharedGroup::SharedGroup(fw::PackedColor outline)
    : Palette{Rgb(44, 232, 245), fw::PackedColor::White, Rgb(204, 65, 142),
              Rgb(255, 173, 59), Rgb(35, 54, 99),        Rgb(201, 48, 56)},
      SolidPixelRect(1917, 155, 1, 1),
      CornerButtonRect(1926, 118, 57, 57),
      HighlightColor(Rgb(255, 173, 59)),
      AlertColor(Rgb(201, 48, 56)),
      AccentColor(Rgb(255, 173, 59)),
      OutlineColor(outline) {}

}  // namespace game
