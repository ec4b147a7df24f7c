/*
 * Makes the two parts of an audio bank in memory, manifest text and WAV bytes. Tone and Constant
 * produce 16-bit samples, and Wave puts a 44-byte header in front of such samples through a small
 * little-endian field writer. The functions share no state and can be called in any order.
 */
#include "tools/writers/AudioBankWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

// Writes little-endian fields into a buffer sized up front.
class FieldWriter {
public:
    // The size must equal the sum of the fields written, because writes index the buffer without a
    // bounds check and a shortfall leaves zeros at the end.
    explicit FieldWriter(std::size_t size) : bytes_(size, 0) {}
    void U16(std::uint32_t value) {
        bytes_[at_++] = static_cast<std::uint8_t>(value & 0xFFu);
        bytes_[at_++] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
    }
    // Low half first, so 0x12345678 comes out as 78 56 34 12.
    void U32(std::uint32_t value) {
        U16(value & 0xFFFFu);
        U16(value >> 16);
    }
    void Id(const char* id) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at_++] = static_cast<std::uint8_t>(id[i]);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string AudioBankWriter::Manifest(const std::vector<std::string>& buses, const std::vector<Event>& events) {
    std::string text = std::string(VersionLine) + "\n";
    for (const std::string& bus : buses) {
        text += "bus " + bus + "\n";
    }
    for (const Event& event : events) {
        // Fields are split by single spaces without quoting, so a path or name must not contain
        // one. Parameters a and b end the line as params=a,b, and an empty list ends it at
        // params=.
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
    FieldWriter out(44 + static_cast<std::size_t>(dataBytes));
    out.Id("RIFF");
    // Counts the bytes after this field: the header less its first 8, plus the samples. Four
    // samples give 36 + 8 = 44.
    out.U32(36 + dataBytes);
    out.Id("WAVE");
    out.Id("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(static_cast<std::uint32_t>(channels));
    out.U32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo has 4-byte frames, so 176400.
    out.U32(static_cast<std::uint32_t>(sampleRate) * blockAlign);
    out.U16(blockAlign);
    out.U16(16);
    out.Id("data");
    out.U32(dataBytes);
    for (const std::int16_t sample : samples) {
        out.U16(static_cast<std::uint16_t>(sample));
    }
    return out.Take();
}

std::vector<std::int16_t> AudioBankWriter::Tone(double hertz, double seconds, std::int32_t sampleRate,
                                                double amplitude) {
    const auto frames = static_cast<std::size_t>(std::max(1.0, std::round(seconds * sampleRate)));
    const double rampFrames = std::max(1.0, 0.005 * sampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The gain climbs from 0 over 5 ms and falls back to 0 at the last frame. At 48000 Hz the
        // ramp is 240 frames, so frame 120 of a long tone has gain 0.5.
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
