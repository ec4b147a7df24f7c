#include "tools/writers/AudioBankWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFFu);
    PutU16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::string AudioBankWriter::Manifest(const std::vector<std::string>& buses, const std::vector<Event>& events) {
    std::string text = std::string(VersionLine) + "\n";
    for (const std::string& bus : buses) {
        text += "bus " + bus + "\n";
    }
    for (const Event& event : events) {
        text += "event " + event.path + " " + event.wav + " loop=" + (event.loop ? "1" : "0") + " bus=" + event.bus +
                " params=";
        for (std::size_t i = 0; i < event.parameters.size(); ++i) {
            text += (i == 0 ? "" : ",") + event.parameters[i];
        }
        text += "\n";
    }
    return text;
}

std::vector<std::uint8_t> AudioBankWriter::Wave(std::int32_t channels, std::int32_t sampleRate,
                                                const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutId(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

std::vector<std::int16_t> AudioBankWriter::Tone(double hertz, double seconds, std::int32_t sampleRate,
                                                double amplitude) {
    const auto frames = static_cast<std::size_t>(std::max(1.0, std::round(seconds * sampleRate)));
    const double rampFrames = std::max(1.0, 0.005 * sampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double edge = std::min({1.0, static_cast<double>(i) / rampFrames,
                                      static_cast<double>(frames - 1 - i) / rampFrames});
        const double value = amplitude * edge * std::sin(2.0 * std::numbers::pi * hertz * t);
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    return samples;
}

std::vector<std::int16_t> AudioBankWriter::Constant(std::int16_t value, std::int32_t frames, std::int32_t channels) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(std::max(0, frames * channels)), value);
}

}  // namespace testsupport
