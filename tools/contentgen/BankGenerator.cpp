/*
 * Turns the game's event path table into two bank manifests and one generated tone per sound. The
 * sound number drives everything: it picks the bank, the file name, the bus and the pitch.
 * Manifests and sound files are produced in separate passes that meet only through the file name,
 * so both must take it from the same function.
 */
#include "tools/contentgen/BankGenerator.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "game/core/ContentNames.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/writers/AudioBankWriter.h"

namespace contentgen {

namespace names = game::ContentNames;

// The split number itself belongs to the first bank: 378 gives 0 and 379 gives 1. Number 0 and
// anything from the path count upwards throw.
std::int32_t BankGenerator::BankOf(std::int32_t soundNumber) {
    if (soundNumber < 1 || soundNumber >= names::EventPathCount) {
        throw std::out_of_range("sound " + std::to_string(soundNumber) + " is in no bank");
    }
    return soundNumber <= SplitNumber ? 0 : 1;
}

std::string BankGenerator::WavName(std::int32_t soundNumber) {
    char name[32];
    // The last music track is still named as a track: with 21 tracks, 21 gives Track21.wav and 22
    // gives Sound022.wav.
    if (soundNumber <= names::MusicTrackCount) {
        std::snprintf(name, sizeof name, "Track%02d.wav", static_cast<int>(soundNumber));
    } else {
        std::snprintf(name, sizeof name, "Sound%03d.wav", static_cast<int>(soundNumber));
    }
    return name;
}

std::string BankGenerator::Manifest(std::int32_t bank) {
    const std::vector<std::string> parameters(names::EventParameterNames.begin(), names::EventParameterNames.end());
    std::vector<testsupport::AudioBankWriter::Event> events;
    // Starts at 1 because number 0 has no bank and the call below would throw for it. Events come
    // out in ascending number order.
    for (std::int32_t n = 1; n < names::EventPathCount; ++n) {
        if (BankOf(n) != bank) {
            continue;
        }
        const bool music = n <= names::MusicTrackCount;
        events.push_back({names::EventPath(n), WavName(n), music, music ? names::MusicBusPath : names::SoundBusPath,
                          parameters});
    }
    // Music numbers all lie below the split, so the second bank has no event that needs the music
    // bus.
    const std::vector<std::string> buses =
        bank == 0 ? std::vector<std::string>{names::MusicBusPath, names::SoundBusPath}
                  : std::vector<std::string>{names::SoundBusPath};
    return testsupport::AudioBankWriter::Manifest(buses, events);
}

std::vector<std::uint8_t> BankGenerator::Wav(std::int32_t soundNumber) {
    const bool music = soundNumber <= names::MusicTrackCount;
    // Each sound its own pitch: music a low chord root per track, the rest climbing a semitone-ish
    // ladder so neighbouring numbers are told apart by ear.
    const double hertz = music ? 110.0 * (1.0 + soundNumber / 12.0) : 220.0 + 2.5 * (soundNumber - names::MusicTrackCount);
    return testsupport::AudioBankWriter::Wave(
        1, SampleRate,
        testsupport::AudioBankWriter::Tone(hertz, music ? MusicSeconds : SoundSeconds, SampleRate, 0.3));
}

void BankGenerator::WriteBanks(const std::string& bundleDir) {
    for (std::int32_t bank = 0; bank < 2; ++bank) {
        const std::string text = Manifest(bank);
        BundleGenerator::WriteFile(bundleDir + "/" + names::BankFiles[static_cast<std::size_t>(bank)],
                                   std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The sound files sit beside the manifests.
    const std::filesystem::path folder = std::filesystem::path(names::BankFiles[0]).parent_path();
    // The sound files are written once, into the first bank's folder, and the manifests name them
    // without a path. With two folders the second bank's events would have no files beside them.
    if (std::filesystem::path(names::BankFiles[1]).parent_path() != folder) {
        throw std::logic_error("the two banks must share their folder");
    }
    for (std::int32_t n = 1; n < names::EventPathCount; ++n) {
        BundleGenerator::WriteFile(bundleDir + "/" + (folder / WavName(n)).string(), Wav(n));
    }
}

}  // namespace contentgen
