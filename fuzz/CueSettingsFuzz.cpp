// Outside bytes through the cue-engine settings parser: any input loads or raises a framework error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/audio/CueAudioEngine.h"
#include "framework/base/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::CueAudioEngine engine{std::span<const std::uint8_t>(data, size)};
        for (const fw::ParameterCurve& curve : engine.Curves()) {
            (void)curve.Evaluate(0.5f);
        }
    } catch (const fw::Error&) {
    }
    return 0;
}
