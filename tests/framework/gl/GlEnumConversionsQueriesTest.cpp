/*
 * Tests the two GlEnumConversions functions that ask the live context instead of converting codes:
 * the 2-D texture binding and the pending GL error. Each test changes GL state through
 * GlEntryPoints and then checks that the function reports the current state, not a remembered
 * value.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/gl/GlError.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GlEntryPoints;
using fw::GlEnumConversions;
using testsupport::GlTestContext;

class GlEnumConversionsOnDriver : public testsupport::GlTest {};

TEST_F(GlEnumConversionsOnDriver, BoundTexture2DFollowsTheActiveUnit) {
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), 0);
    GLuint textures[3] = {};
    GlEntryPoints::glGenTextures(3, textures);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, textures[0]);
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), static_cast<std::int32_t>(textures[0]));

    // Bindings are kept per texture unit, so a fresh unit reports 0 although unit 0 still has its
    // texture. Switching back below must bring the first name back.
    GlEntryPoints::glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), 0);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, textures[1]);
    // A cube-map binding is not the 2-D binding.
    GlEntryPoints::glBindTexture(GL_TEXTURE_CUBE_MAP, textures[2]);
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), static_cast<std::int32_t>(textures[1]));

    GlEntryPoints::glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), static_cast<std::int32_t>(textures[0]));
    // Deleting the bound texture unbinds it.
    GlEntryPoints::glDeleteTextures(1, &textures[0]);
    EXPECT_EQ(GlEnumConversions::GetBoundTexture2D(), 0);
    GlEntryPoints::glDeleteTextures(2, &textures[1]);
}

TEST_F(GlEnumConversionsOnDriver, CheckGlErrorRaisesTheErrorNumberOnce) {
    EXPECT_NO_THROW(GlEnumConversions::CheckGlError());
    {
        // The guard covers only the bad call. The debug message is counted here, while the error
        // flag stays set in GL until CheckGlError reads it.
        GlTestContext::ExpectedGlErrors expected;
        GlEntryPoints::glEnable(0xFFFF);
        ASSERT_EQ(expected.Count(), 1);
    }
    try {
        GlEnumConversions::CheckGlError();
        ADD_FAILURE() << "no GlError raised";
    } catch (const fw::GlError& error) {
        // The message carries the number in decimal: GL_INVALID_ENUM is 0x0500, so "1280" must
        // appear.
        EXPECT_NE(std::string(error.what()).find(std::to_string(GL_INVALID_ENUM)), std::string::npos)
            << error.what();
    }
    // Reading the error cleared it.
    EXPECT_NO_THROW(GlEnumConversions::CheckGlError());
}

}  // namespace
