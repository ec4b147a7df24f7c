#pragma once

namespace platform {

// GL drivers (the software rasteriser above all) allocate their per-draw scratch on the heap and
// free it once the frame is done. With glibc's default trimming the freed top of the heap goes back
// to the kernel every frame and is faulted in again, page by page, by the next frame's draws; that
// costs several times the draw itself. A process that renders keeps its heap instead: freed memory
// stays for the next frame, and blocks up to a few megabytes come from the heap rather than from a
// fresh mapping each time. Once per process; does nothing on a C library without these settings.
void KeepHeapAcrossFrames();

}  // namespace platform
