#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Builds a cue-engine settings file field by field, in the order the engine reads it: the 77-byte
// header, then the category names and records, the variable names and records, the curves and the
// reverb preset. The overrides write counts that disagree with the tables, for broken files.
class CueSettingsWriter {
public:
    struct Category {
        std::string name;
        std::uint8_t maxInstances = 255;
        std::uint16_t fadeInMs = 0;
        std::uint16_t fadeOutMs = 0;
        std::uint8_t volumeCode = 180;
    };
    struct Variable {
        std::string name;
        std::uint8_t flags = 0x01;  // public, global
        float initial = 0.0f;
        float minimum = 0.0f;
        float maximum = 1.0f;
    };
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        std::uint8_t shape = 0;
    };
    struct Curve {
        std::uint16_t variableIndex = 0;  // into all variables in file order
        std::uint16_t parameterCode = 0;
        std::vector<Point> points;
    };
    struct ReverbParameter {
        float value = 0.0f;
        float minimum = 0.0f;
        float maximum = 1.0f;
    };

    std::vector<Category> categories;
    std::vector<Variable> variables;
    std::vector<Curve> curves;
    std::vector<ReverbParameter> reverb;  // empty: no preset
    std::uint32_t signature = 0x46534758;
    std::optional<std::uint16_t> presetCountOverride;
    std::optional<std::uint16_t> parameterCountOverride;

    std::vector<std::uint8_t> Write();
    // File offsets of the curves in the last written file: what sound banks name them by.
    const std::vector<std::int32_t>& CurveOffsets() const noexcept { return curveOffsets_; }

    // Offsets of the header fields a test may want to corrupt.
    static constexpr std::size_t CategoryCountField = 19;
    static constexpr std::size_t CurveTableField = 65;
    static constexpr std::size_t HeaderSize = 77;

private:
    std::vector<std::int32_t> curveOffsets_;
};

// Overwrites four bytes little-endian at pos.
void PutUInt32At(std::vector<std::uint8_t>& bytes, std::size_t pos, std::uint32_t value);
void PutUInt16At(std::vector<std::uint8_t>& bytes, std::size_t pos, std::uint16_t value);

}  // namespace testsupport
