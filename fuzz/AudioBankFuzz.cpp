// Outside bytes through the audio kit's bank readers: the first byte picks the manifest reader or
// the sound-file reader; any input either reads or raises the kit's own error, and a manifest that
// reads satisfies the rules the kit relies on afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/audiokit/BankManifest.h"
#include "platform/audiokit/KitError.h"
#include "platform/audiokit/WaveReader.h"

using platform::audiokit::BankManifest;
using platform::audiokit::KitError;
using platform::audiokit::WaveReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            const BankManifest manifest =
                BankManifest::Parse(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
            const std::set<std::string> buses(manifest.buses.begin(), manifest.buses.end());
            for (const BankManifest::Event& event : manifest.events) {
                if (buses.count(event.bus) == 0 || event.wav.find('/') != std::string::npos || event.wav == "..") {
                    std::abort();
                }
            }
        } else {
            const platform::audiokit::WaveSound sound = WaveReader::Read(rest);
            if (sound.data.empty() || sound.data.size() % (2u * static_cast<std::size_t>(sound.channels)) != 0) {
                std::abort();
            }
        }
    } catch (const KitError&) {
    }
    return 0;
}
