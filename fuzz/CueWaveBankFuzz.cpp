// Outside bytes through the wave-bank layout parser (header, regions, entry table and the bounds of
// every entry): any input gives a layout inside the file or raises a framework error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "framework/audio/CueWaveBank.h"
#include "framework/base/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const fw::WaveBankLayout layout = fw::CueWaveBank::ReadLayout(std::span<const std::uint8_t>(data, size));
        for (const fw::WaveEntryInfo& entry : layout.Entries) {
            if (layout.PlayRegionOffset + entry.FileOffset + entry.FileLength > static_cast<std::int64_t>(size)) {
                std::abort();
            }
            (void)fw::CueWaveBank::DecodeFormat(entry.Format, layout.Version);
        }
    } catch (const fw::Error&) {
    }
    return 0;
}
