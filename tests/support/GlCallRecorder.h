#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/GlTestContext.h"

namespace testsupport {

// Installs recorders in the entry-point slots of the fixed-function state calls (capabilities,
// blending, depth and stencil, culling, polygon offset, texture units, bindings and parameters), so
// a test sees exactly which calls reach GL and in what order. Every slot is restored on destruction.
// One recorder at a time.
//
// Calls read like "glDepthFunc(0x0203)": enumerations and masks in hex (Enum), other integers in
// decimal, floats with nine significant digits (Float), booleans as true or false.
class GlCallRecorder {
public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    const std::vector<std::string>& Calls() const;
    // The calls so far; the record starts empty again.
    std::vector<std::string> Take();
    void Clear();

    static std::string Enum(std::uint32_t value);
    static std::string Float(float value);
    // "name(a, b, ...)"
    static std::string Call(const std::string& name, const std::vector<std::string>& arguments);

private:
    GlSlotsGuard guard_;
};

}  // namespace testsupport
