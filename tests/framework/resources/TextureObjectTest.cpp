/*
 * Checks the behaviour shared by texture kinds, using a stub that is handed its GL name, so no
 * driver is needed. The size helpers are compared with tables of edge cases. The lifetime tests
 * follow a name from the stub into the device's deletion queue: releasing, disposing and
 * destroying each hand it over, at most once, while a device reset merely forgets it on the
 * texture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/TextureObject.h"
#include "tests/support/StubTexture.h"
#include "tests/support/TestDevice.h"

namespace fw {
namespace {

using testsupport::StubTexture;

// A queue entry carries the name in its upper 32 bits and zero below, so name 7 is
// 0x0000000700000000. The cast must come before the shift, since shifting a 32-bit value by 32 is
// undefined.
std::uint64_t TextureEntry(std::uint32_t name) { return static_cast<std::uint64_t>(name) << 32; }

TEST(TextureObject, CountMipLevelsOfTheLargestSize) {
    struct Case {
        std::int32_t width, height, depth, levels;
    };
    // The largest side is halved, rounding down, until it reaches 1: 300, 150, 75, 37, 18, 9, 4,
    // 2, 1 makes 9 levels, and 255 makes 8. Zero and negative sides never win over a positive one,
    // and the result is at least 1.
    const Case cases[] = {
        {1, 0, 0, 1},   {2, 0, 0, 2},     {256, 128, 0, 9}, {300, 1, 0, 9},     {1, 300, 0, 9},
        {1, 1, 256, 9}, {0, 0, 0, 1},     {-5, -7, -1, 1},  {255, 0, 0, 8},     {INT32_MAX, 0, 0, 31},
        {-1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureObject::CountMipLevels(c.width, c.height, c.depth), c.levels)
            << c.width << " x " << c.height << " x " << c.depth;
    }
    EXPECT_EQ(TextureObject::CountMipLevels(64), 7);
}

TEST(TextureObject, LevelSizeHalvesAndRaisesZeroToOne) {
    struct Case {
        std::int32_t width, height, level, levelWidth, levelHeight;
    };
    // 3 at level 2 halves to 0 and is raised to 1, as is a zero width at level 0. Negative sizes
    // are not raised: -9 gives -4, rounding towards zero where a right shift would give -5. A
    // negative level leaves the size alone.
    const Case cases[] = {
        {5, 3, 2, 1, 1},   {0, 7, 0, 1, 7},       {256, 64, 3, 32, 8},    {256, 64, 100, 1, 1},
        {9, 9, -4, 9, 9},  {-9, 4, 1, -4, 2},     {INT32_MAX, 1, INT32_MAX, 1, 1},
    };
    for (const Case& c : cases) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        TextureObject::LevelSize(c.width, c.height, c.level, w, h);
        EXPECT_EQ(w, c.levelWidth) << c.width << " x " << c.height << " level " << c.level;
        EXPECT_EQ(h, c.levelHeight) << c.width << " x " << c.height << " level " << c.level;
    }
    std::int32_t w = 0, h = 0, d = 0;
    TextureObject::LevelSize(16, 4, 2, 3, w, h, d);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(d, 1);
}

TEST(TextureObject, RowPitchCountsTexelsOrFourTexelBlocks) {
    const auto device = testsupport::MakeTestDevice();
    // Format 0: 4-byte texels; 5: 16-byte blocks of 4 x 4; 50: 8-byte blocks 8 texels wide, still
    // counted four texels wide.
    EXPECT_EQ(StubTexture(device, -1, GL_TEXTURE_2D, 1, 0).RowPitch(10), 40);
    // 10 texels round up to 3 blocks, so 3 * 16 = 48. Format 50 below also counts 3 blocks, giving
    // 3 * 8 = 24.
    EXPECT_EQ(StubTexture(device, -1, GL_TEXTURE_2D, 1, 5).RowPitch(10), 48);
    EXPECT_EQ(StubTexture(device, -1, GL_TEXTURE_2D, 1, 5).RowPitch(1), 16);
    EXPECT_EQ(StubTexture(device, -1, GL_TEXTURE_2D, 1, 50).RowPitch(10), 24);
    EXPECT_THROW(StubTexture(device, -1, GL_TEXTURE_2D, 1, 15).RowPitch(INT32_MAX), ArithmeticOverflowError);
    EXPECT_THROW(StubTexture(device, -1, GL_TEXTURE_2D, 1, 5).RowPitch(INT32_MAX), ArithmeticOverflowError);
    // 536870911 * 4 = 2147483644 is the largest 4-byte pitch that fits a signed 32-bit int. One
    // texel more gives 2147483648 and must throw, not wrap.
    EXPECT_EQ(StubTexture(device, -1, GL_TEXTURE_2D, 1, 0).RowPitch(536870911), 2147483644);
    EXPECT_THROW(StubTexture(device, -1, GL_TEXTURE_2D, 1, 0).RowPitch(536870912), ArithmeticOverflowError);
}

TEST(TextureObject, SortKeysIncreaseByOne) {
    const auto device = testsupport::MakeTestDevice();
    StubTexture first(device, -1, GL_TEXTURE_2D);
    StubTexture second(device, -1, GL_TEXTURE_2D);
    // Compares two keys made in a row, because the starting number can depend on textures created
    // earlier.
    EXPECT_EQ(second.GetSortKey(), first.GetSortKey() + 1);
    EXPECT_GT(first.GetSortKey(), 0);
}

TEST(TextureObject, ReleaseQueuesTheNameOnce) {
    const auto device = testsupport::MakeTestDevice();
    StubTexture texture(device, 7, GL_TEXTURE_2D);
    texture.ReleaseGlTexture();
    // The second release finds no name left and queues nothing. A name queued twice could delete a
    // newer texture, since GL may hand out deleted names again.
    texture.ReleaseGlTexture();
    EXPECT_EQ(texture.GetGlTextureName(), TextureObject::NoGlTexture);
    EXPECT_EQ(device->QueuedDeletions(), (std::vector<std::uint64_t>{TextureEntry(7)}));
}

TEST(TextureObject, DisposeQueuesTheNameAndUnregisters) {
    const auto device = testsupport::MakeTestDevice();
    auto named = StubTexture::Make(device, 9, GL_TEXTURE_2D, 3, 1);
    // Set only so that the check after the dispose can see it cleared.
    named->SetLastAppliedSampler(std::make_shared<SamplerSettings>());
    auto unnamed = StubTexture::Make(device, TextureObject::NoGlTexture, GL_TEXTURE_2D);
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 2u);
    named->Dispose();
    unnamed->Dispose();
    // Disposing again must neither queue name 9 a second time nor change the count. The unnamed
    // texture never adds an entry.
    named->Dispose();
    EXPECT_EQ(device->QueuedDeletions(), (std::vector<std::uint64_t>{TextureEntry(9)}));
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 0u);
    EXPECT_EQ(named->GetLastAppliedSampler(), nullptr);
    // Format, level count and sort key outlive the dispose.
    EXPECT_EQ(named->GetFormat(), 1);
    EXPECT_EQ(named->GetLevelCount(), 3);
}

TEST(TextureObject, DestroyedWithoutDisposeStillQueuesItsName) {
    const auto device = testsupport::MakeTestDevice();
    { StubTexture texture(device, 11, GL_TEXTURE_2D); }
    { auto disposed = StubTexture::Make(device, 12, GL_TEXTURE_2D); disposed->Dispose(); }
    // Closing each brace destroys the stub. Name 11 is queued by its destruction and 12 by
    // Dispose, whose later destruction adds no second entry.
    EXPECT_EQ(device->QueuedDeletions(), (std::vector<std::uint64_t>{TextureEntry(11), TextureEntry(12)}));
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 0u);
}

TEST(TextureObject, DeviceResetForgetsNameAndSampler) {
    const auto device = testsupport::MakeTestDevice();
    auto texture = StubTexture::Make(device, 4, GL_TEXTURE_CUBE_MAP);
    texture->SetLastAppliedSampler(std::make_shared<SamplerSettings>());
    device->NotifyResetting();
    EXPECT_EQ(texture->GetGlTextureName(), TextureObject::NoGlTexture);
    EXPECT_EQ(texture->GetLastAppliedSampler(), nullptr);
    EXPECT_EQ(texture->GetGlTarget(), static_cast<std::uint32_t>(GL_TEXTURE_CUBE_MAP));
    // Unlike a dispose, a reset keeps the texture registered and its target intact; only the name
    // and the sampler are dropped.
    EXPECT_TRUE(device->IsRegistered(*texture));
}

}  // namespace
}  // namespace fw
