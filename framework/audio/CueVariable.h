#pragma once

#include <cstdint>
#include <string>

namespace fw {

// A named value of the cue engine: global (one for the engine) or per cue (every cue has a copy).
struct CueVariable {
    std::string Name;
    float Value = 0.0f;
    std::uint8_t Flags = 0;
    float InitialValue = 0.0f;
    float Maximum = 0.0f;
    float Minimum = 0.0f;

    bool IsPublic() const noexcept { return (Flags & 0x01) != 0; }
    bool IsReadOnly() const noexcept { return (Flags & 0x02) != 0; }
    bool IsInstanceVariable() const noexcept { return (Flags & 0x04) != 0; }
    bool IsReserved() const noexcept { return (Flags & 0x08) != 0; }

    // Values outside Minimum..Maximum are stored as the nearer bound.
    void SetValue(float value) noexcept {
        if (value < Minimum) {
            value = Minimum;
        } else if (value > Maximum) {
            value = Maximum;
        }
        Value = value;
    }
};

}  // namespace fw
