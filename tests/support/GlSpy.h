#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/GlTestContext.h"

namespace testsupport {

// Puts a forwarder in every loaded entry-point slot: each call is logged, then passed on to the real
// driver, so a test sees what reached GL while GL still does the work. Calls are logged by name,
// and a few with their arguments: "glScissor(10, 200, 100, 50)", "glViewport(...)",
// "glClear(0x4000)", "glUniform4fv(location, count)", "glEnableVertexAttribArray(1)",
// "glDisableVertexAttribArray(1)", "glClearDepthf(0.5)", "glBufferData(0x8892, 80, 0x88e4)", "glBufferSubData(0x8892, 12, 8)". Slots are restored on destruction; one spy
// at a time, installed after the context is loaded.
class GlSpy {
public:
    GlSpy();
    ~GlSpy();
    GlSpy(const GlSpy&) = delete;
    GlSpy& operator=(const GlSpy&) = delete;

    std::vector<std::string> Take();
    void Clear();
    // Calls whose logged text starts with the prefix.
    std::size_t Count(const std::string& prefix) const;

private:
    GlSlotsGuard guard_;
};

}  // namespace testsupport
