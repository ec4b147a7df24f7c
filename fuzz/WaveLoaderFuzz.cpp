// Outside bytes through the WAVE parser: any input either loads or raises a framework error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/audio/WaveLoader.h"
#include "framework/base/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const fw::WaveLoadResult wave = fw::WaveLoader::Load(stream);
        (void)wave;
    } catch (const fw::Error&) {
    }
    return 0;
}
