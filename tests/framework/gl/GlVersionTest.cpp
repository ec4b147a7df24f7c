#include <gtest/gtest.h>

#include "framework/gl/GlVersion.h"

namespace {

TEST(GlVersion, ParsesTheGlEsVersionTextOrFallsBackToOneOne) {
    struct Case {
        const char* text;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", 3, 2},
        {"OpenGL ES 3.0", 3, 0},
        {"OpenGL ES 2.0 build 1.2", 2, 0},
        {"4.6 (Core Profile) Mesa 22.3.6", 1, 1},  // desktop GL text
        {"OpenGL ES-CM 1.1", 1, 1},
        {"OpenGL ES", 1, 1},
        {"OpenGL ES 3", 1, 1},   // no third character to read
        {"OpenGL ES x.y", 1, 1},  // not digits
        {"OpenGL  ES 3.2", 1, 1},  // a double blank makes an empty second word
        {"", 1, 1},
    };
    for (const Case& c : cases) {
        const fw::GlVersion version = fw::GlVersion::Parse(c.text);
        EXPECT_EQ(version.Major, c.major) << c.text;
        EXPECT_EQ(version.Minor, c.minor) << c.text;
    }
}

}  // namespace
