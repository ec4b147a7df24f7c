// Seeds of the sound harnesses: wave files, ADPCM blocks, cue-engine settings, sound banks and wave
// banks, as the tests' writers write them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/CueSettingsWriter.h"
#include "tools/writers/SoundBankWriter.h"
#include "tools/writers/WaveBankWriter.h"
#include "tools/writers/WaveWriter.h"

namespace {

using testsupport::WaveBankWriter;
using testsupport::WaveWriter;
using Bytes = std::vector<std::uint8_t>;

// Makes small sound inputs for six harnesses from generated samples and the writers' ADPCM blocks.
// Sample bytes come from Ramp or Samples, a writer puts headers around them, and the result is
// added under a name. Some writers are filled step by step and written more than once, so the
// order of assignments and Add calls decides what each seed holds. WaveBanks feeds two harnesses
// with the same set.
Bytes Ramp(int samples) {
    Bytes data;
    for (int i = 0; i < samples; ++i) {
        // The cast wraps at 65536: sample 198 would be 65538 and becomes 2. Read as signed, the
        // ramp turns negative from sample 99, where 32769 becomes -32767.
        const auto sample = static_cast<std::uint16_t>(i * 331);
        data.push_back(static_cast<std::uint8_t>(sample));
        // Low byte first, as WAVE data stores 16-bit samples; 662 is written as 0x96, 0x02.
        data.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    return data;
}

std::vector<std::int16_t> Samples(int count) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < count; ++i) {
        samples.push_back(static_cast<std::int16_t>(i * 97));
    }
    return samples;
}

}  // namespace

FUZZ_SEEDS(WaveLoaderFuzz) {
    seeds.Add("pcm16.wav", WaveWriter::Simple(1, 1, 22050, 2, 16, Ramp(200)));
    // 0x80 is the midpoint of unsigned 8-bit PCM, so these 150 stereo frames are silence.
    seeds.Add("pcm8-stereo.wav", WaveWriter::Simple(1, 2, 11025, 2, 8, Bytes(300, 0x80)));
    seeds.Add("ima.wav", WaveWriter::Simple(17, 1, 22050, 256, 4, WaveWriter::ImaBlocks(1, 256, 2, 4)));
    seeds.Add("msadpcm.wav", WaveWriter::Simple(2, 2, 22050, 140, 4, WaveWriter::MsAdpcmBlocks(2, 140, 3, 5)));
    // Four 0x3F bytes form a float of about 0.747, so the 16 samples are finite and within -1 to
    // 1.
    seeds.Add("float.wav", WaveWriter::Simple(3, 1, 44100, 4, 32, Bytes(64, 0x3F)));
    seeds.Add("extensible.wav", WaveWriter::Write({{"fmt ", WaveWriter::ExtensibleFormatBody(1, 2, 48000, 4, 16, 3), std::nullopt},
                                                   {"data", Ramp(128), std::nullopt}}));
}

FUZZ_SEEDS(AdpcmDecoderFuzz) {
    // Braces make a vector of two bytes, 0 and 64, that go ahead of the blocks; parentheses would
    // ask for zero copies of 64.
    Bytes mono{0, 64};
    const Bytes ima = WaveWriter::ImaBlocks(1, 256, 2, 4);
    mono.insert(mono.end(), ima.begin(), ima.end());
    seeds.Add("ima-mono", mono);
    Bytes stereo{1, 35};
    const Bytes ms = WaveWriter::MsAdpcmBlocks(2, 140, 3, 5);
    stereo.insert(stereo.end(), ms.begin(), ms.end());
    seeds.Add("msadpcm-stereo", stereo);
}

FUZZ_SEEDS(CueSettingsFuzz) {
    testsupport::CueSettingsWriter settings;
    seeds.Add("empty.cuesettings", settings.Write());
    settings.categories = {{"Default"}, {"Music"}};
    settings.variables = {{"Distance"}, {"Speed", 0x05}};
    testsupport::CueSettingsWriter::Curve curve;
    curve.points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    settings.curves = {curve};
    // The same writer again, now with categories, variables and a curve; the seed above was
    // written before these were set.
    seeds.Add("categories.cuesettings", settings.Write());
}

FUZZ_SEEDS(CueSoundBankFuzz) {
    using testsupport::SoundBankWriter;
    SoundBankWriter bank;
    bank.cues = {SoundBankWriter::SimpleCue("one", 0), SoundBankWriter::SimpleCue("two", 1, 1)};
    seeds.Add("simple.soundbank", bank.Write());
    SoundBankWriter::Clip clip;
    clip.events = {SoundBankWriter::PlayWave(0, 2, 10)};
    // Added to the two simple cues already in the bank, so the second seed mixes both cue forms.
    bank.cues.push_back(SoundBankWriter::ComplexCue("three", SoundBankWriter::ComplexSound({clip})));
    seeds.Add("complex.soundbank", bank.Write());
}

namespace {

std::vector<std::pair<std::string, Bytes>> WaveBanks() {
    std::vector<std::pair<std::string, Bytes>> banks;
    for (std::int32_t version : {1, 3, 44}) {
        WaveBankWriter writer;
        writer.version = version;
        // The version goes to the writer and to each entry's format, and the two must agree.
        writer.entries = {WaveBankWriter::Pcm(Samples(40), 8000, version), WaveBankWriter::Pcm(Samples(7), 22050, version)};
        banks.push_back({"pcm-v" + std::to_string(version) + ".wavebank", writer.Write()});
    }
    WaveBankWriter adpcm;
    adpcm.entries = {{WaveBankWriter::Format(2, 2, 22050, 48), WaveWriter::MsAdpcmBlocks(2, 140, 3, 5)}};
    banks.push_back({"msadpcm.wavebank", adpcm.Write()});
    WaveBankWriter compact;
    compact.compact = true;
    compact.alignment = 64;
    compact.compactFormat = WaveBankWriter::Format(0, 1, 44100, 2);
    // The entries leave their format at 0, since compactFormat covers the whole bank. Their 100
    // and 18 bytes are not multiples of the 64-byte alignment.
    compact.entries = {{0, Ramp(50)}, {0, Ramp(9)}};
    banks.push_back({"compact.wavebank", compact.Write()});
    return banks;
}

}  // namespace

FUZZ_SEEDS(CueWaveBankFuzz) {
    for (auto& [name, bytes] : WaveBanks()) {
        seeds.Add(name, bytes);
    }
}

FUZZ_SEEDS(WaveBankClipsFuzz) {
    for (auto& [name, bytes] : WaveBanks()) {
        seeds.Add(name, bytes);
    }
}
