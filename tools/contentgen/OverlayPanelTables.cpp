#include "tools/contentgen/OverlayPanelTables.h"

#include "game/core/FloorOverlayPanel.h"

namespace contentgen {

std::vector<SheetPainter::Table> OverlayPanelTables(std::int32_t set, std::int32_t index) {
    using game::FloorOverlayPanel;
    if (set != FloorOverlayPanel::SheetSet || index != FloorOverlayPanel::SheetIndex) {
        return {};
    }
    const auto& bars = FloorOverlayPanel::WipeBars();
    // Unmirrored, the horizontal bar's block lies above it: it fades out downwards. The vertical bar
    // shares its texels with the screen transition's opaque cover strips, so it stays solid.
    SheetPainter::Table horizontalBar{"overlayWipeBarH", {bars[0]}, true, FloorOverlayPanel::Bottom};
    SheetPainter::Table strips{"overlayWipeStrips", {bars[1], bars[2], bars[3]}, true};
    SheetPainter::Table doors{"overlayDoorFrames", {}, false};
    for (std::int32_t phase = 0; phase < 2; ++phase) {
        for (std::int32_t side = 0; side < 4; side += 2) {
            for (std::int32_t frame = 0; frame < FloorOverlayPanel::DoorFrameCount; ++frame) {
                doors.rects.push_back(FloorOverlayPanel::DoorFrame(side, phase, frame));
            }
        }
    }
    SheetPainter::Table beam{"overlayBeamFrames", {}, false};
    for (std::int32_t step = 0; step < FloorOverlayPanel::BeamStepCount; ++step) {
        beam.rects.push_back(FloorOverlayPanel::BeamFrame(step));
    }
    return {horizontalBar, strips, doors, beam};
}

}  // namespace contentgen
