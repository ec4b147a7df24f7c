// Outside bytes through the sound-bank parser, against a fixed engine with two categories, a few
// variables and curves: any input loads or raises a framework error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueSoundBank.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"

namespace {

// Two categories, one global and one per-cue variable, one curve on each (at offsets 131 and 145).
std::vector<std::uint8_t> Settings() {
    std::vector<std::uint8_t> file;
    fw::BinaryWriter w(file);
    w.WriteUInt32(0x46534758);
    for (int i = 0; i < 15; ++i) w.WriteByte(0);
    w.WriteUInt16(2);  // categories
    w.WriteUInt16(2);  // variables
    w.WriteUInt32(0);
    w.WriteUInt16(2);  // curves
    w.WriteUInt16(0);
    w.WriteUInt16(0);
    w.WriteUInt32(81);   // category table
    w.WriteUInt32(101);  // variable table: 77 + 4 names + 20
    for (int i = 0; i < 4; ++i) w.WriteUInt32(0);
    w.WriteUInt32(77);   // category names
    w.WriteUInt32(127 + 0);  // variable names, after the variable table
    w.WriteUInt32(131);  // curves
    w.WriteUInt32(0);
    w.WriteUInt32(0);
    const std::uint8_t names[] = {'A', 0, 'B', 0};
    w.WriteBytes(names);
    for (int c = 0; c < 2; ++c) {
        const std::uint8_t record[] = {2, 0, 0, 0, 0, 0, 0, 0, 180, 0};
        w.WriteBytes(record);
    }
    for (int v = 0; v < 2; ++v) {
        w.WriteByte(v == 0 ? 0x01 : 0x05);
        w.WriteSingle(0.0f);
        w.WriteSingle(0.0f);
        w.WriteSingle(1.0f);
    }
    const std::uint8_t variableNames[] = {'G', 0, 'I', 0};
    w.WriteBytes(variableNames);
    for (int c = 0; c < 2; ++c) {
        w.WriteUInt16(static_cast<std::uint16_t>(c));
        w.WriteByte(1);
        w.WriteUInt16(static_cast<std::uint16_t>(c));
        w.WriteSingle(0.0f);
        w.WriteSingle(1.0f);
        w.WriteByte(0);
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> settings = Settings();
    try {
        auto engine = std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(settings));
        fw::CueSoundBank bank(engine, std::span<const std::uint8_t>(data, size));
        for (const auto& [name, sounds] : bank.SoundsByCue()) {
            (void)bank.GetCue(name);
        }
    } catch (const fw::Error&) {
    }
    return 0;
}
