#pragma once

#include "platform/backend/headless/PresentedFrame.h"

namespace e2e {

// What the checkpoints of the window runs must show, probed on the presented 1920x1080 frame (four
// pixels to a unit of the 480x270 game screen) against the colours the game's own draws give: the
// dark interface colour (31, 24, 51) of the cover and the HUD's side bars, the 0.85 dark veil under
// menus, white prompt text and a lit (white) entry bar.
void ProbeTitleCard(const platform::PresentedFrame& frame);
void ProbeMainListLight(const platform::PresentedFrame& unlit, const platform::PresentedFrame& lit);
void ProbeCover(const platform::PresentedFrame& frame);
void ProbeHudBars(const platform::PresentedFrame& frame);
void ProbeDarkVeil(const platform::PresentedFrame& frame);
// The area (frame pixels) of the later frame is the earlier one under the dark veil.
void ProbeVeilOver(const platform::PresentedFrame& before, const platform::PresentedFrame& after, int x, int y,
                   int width, int height);
void ProbeLitFrame(const platform::PresentedFrame& frame);

}  // namespace e2e
