/*
 * Lists the touch controls' rectangles as one tinted table, which the sheet painter appends for
 * its object sheet. The rectangles come straight from the constants in TouchControls, so the
 * painted pieces follow any change made there.
 */
#include "tools/contentgen/TouchControlPieces.h"

#include "game/services/TouchControls.h"

namespace contentgen {

SheetPainter::Table TouchControlTable() {
    using game::TouchControls;
    return SheetPainter::Table{"touchControls",
                               {TouchControls::IconTop, TouchControls::IconRight, TouchControls::IconBottom,
                                TouchControls::IconLeft, TouchControls::InteractionIconD,
                                TouchControls::InteractionIconB, TouchControls::InteractionIconA,
                                TouchControls::InteractionIconC, TouchControls::ButtonFrame,
                                TouchControls::PressedButtonFrame, TouchControls::StickKnob, TouchControls::StickBase},
                               false};
}

}  // namespace contentgen
