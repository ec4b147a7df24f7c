#pragma once

#include "platform/backend/headless/PresentedFrame.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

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

// What each input path shows. The title's main list: the entries right-aligned at twice the size in
// pointer play (keyboard and touch), on the left with "play" lit for the pad.
void ProbeMainList(const platform::PresentedFrame& frame, InputPath path);
// A floor in play: the on-screen controls are drawn for the keyboard and touch, not for the pad.
void ProbeFloorControls(const platform::PresentedFrame& frame, InputPath path);
// The HUD's layout with the map open: the currency counters beside the minimap (keyboard and touch)
// or at the bottom of the right bar (pad), and the controller's glyph in the map's prompt (pad).
void ProbeHudLayout(const platform::PresentedFrame& frame, InputPath path);

}  // namespace e2e
