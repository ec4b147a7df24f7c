// The gzip frame of the game's data files on its own: arbitrary bytes as a file, read through the
// inflating stream in reads of a size the first byte chooses, then closed (which checks that the
// member ends where reading stopped, with its trailer). Every failure must be one of the
// framework's errors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/core/GzipInputStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = std::size_t{1} + data[0] % 64;
    auto source = std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        game::GzipInputStream stream(std::move(source));
        fw::BinaryReader reader(stream);
        // At most 1 MiB, then close wherever reading stopped.
        for (std::size_t read = 0; read < (std::size_t{1} << 20); read += step) {
            try {
                reader.Skip(step);
            } catch (const fw::EndOfDataError&) {
                break;
            }
        }
        stream.Close();
        stream.Close();
    } catch (const fw::Error&) {
    }
    return 0;
}
