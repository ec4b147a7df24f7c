// Wave banks from arbitrary bytes loaded whole, past their layout: every entry becomes a sound clip
// from its codec, channel, rate and alignment fields and its bytes, on OpenAL's null driver, and
// each clip gives an instance. Any input loads or raises a framework error; nothing may read past
// an entry or allocate by a count the bytes do not back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueWaveBank.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "fuzz/support/FuzzDevice.h"
#include "tools/writers/CueSettingsWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FuzzDevice::StartSound();
    static const std::vector<std::uint8_t> settings = testsupport::CueSettingsWriter{}.Write();
    static const auto engine = std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(settings));
    try {
        fw::CueWaveBank bank(engine, std::span<const std::uint8_t>(data, size), "fuzz.wavebank");
        for (std::size_t i = 0; i < bank.EntryCount(); ++i) {
            (void)bank.Clip(i)->Duration();
            (void)bank.GetWaveInstance(static_cast<std::int32_t>(i));
        }
        bank.Dispose();
    } catch (const fw::Error&) {
    }
    return 0;
}
