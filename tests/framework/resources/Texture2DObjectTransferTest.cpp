/*
 * Checks which arguments texture transfers and constructors accept, without any GL work. Most
 * transfer tests call ValidateTransfer, which either throws or returns the texel rectangle the
 * transfer will cover, so both outcomes can be compared directly. Byte counts must match the area
 * exactly, with block-compressed formats counted in whole blocks. The remaining tests cover the
 * in-place pixel helpers, the volume texture's checks, and disposal through the Disposable
 * interface.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/TestDevice.h"

namespace fw {
namespace {

// Argument checks only: textures without GL storage over a stand-in device, so every format can
// be checked whatever the driver here supports.
class Texture2DTransferChecks : public ::testing::Test {
protected:
    // Takes no storage, so such a texture reports NoGlTexture as its name, while size, format and
    // level count still drive the checks.
    std::shared_ptr<Texture2DObject> Make(std::int32_t width, std::int32_t height, bool mipmap, std::int32_t format) {
        return std::make_shared<Texture2DObject>(device_, width, height, mipmap, format, Texture2DObject::KindNoStorage);
    }
    // GoogleTest builds a new fixture object for every test, so each one starts with its own
    // device.
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();
};

// The element type T fixes the unit for start and count: a 4-byte texel is four elements of a byte
// array but one of a 32-bit array.
template <typename T>
TransferArray View(std::vector<T>& data) {
    return TransferArray::Of(std::span<T>(data));
}

TEST_F(Texture2DTransferChecks, RefusesBadLevelsSlicesRectanglesAndCounts) {
    const auto texture = Make(64, 64, true, 0);  // 7 levels of 4-byte pixels
    std::vector<std::uint8_t> bytes(64 * 64 * 4);
    std::vector<std::uint32_t> colors(16);
    struct Case {
        const char* what;
        std::int32_t level, slice;
        std::optional<IntRect> rect;
        std::int32_t start, count;
    };
    // Several rows keep the count right so that another rule must refuse them. The rectangle at x
    // = 60 has its 8 * 8 * 4 = 256 bytes but ends at 68, past 64. With x = INT32_MAX, adding the
    // width of 2 overflows 32 bits, so a plain sum would not reveal that the end is outside. The
    // last two rows miss the required 16 bytes by one in each direction.
    const Case cases[] = {
        {"negative level", -1, 0, std::nullopt, 0, 16384},
        {"level past the chain", 7, 0, std::nullopt, 0, 16384},
        {"slice without array textures", 0, 1, std::nullopt, 0, 16384},
        {"negative slice", 0, -1, std::nullopt, 0, 16384},
        {"rectangle past the right edge", 0, 0, IntRect{60, 0, 8, 8}, 0, 256},
        {"empty rectangle", 0, 0, IntRect{0, 0, 0, 4}, 0, 0},
        {"negative rectangle origin", 0, 0, IntRect{-1, 0, 2, 2}, 0, 16},
        {"rectangle whose end wraps", 0, 0, IntRect{INT32_MAX, 0, 2, 2}, 0, 16},
        {"negative start", 0, 0, IntRect{0, 0, 2, 2}, -1, 16},
        {"start at the length", 0, 0, IntRect{0, 0, 2, 2}, 64 * 64 * 4, 0},
        {"negative count", 0, 0, IntRect{0, 0, 2, 2}, 0, -16},
        {"count past the array", 0, 0, IntRect{0, 0, 2, 2}, 64 * 64 * 4 - 8, 16},
        {"count below the rectangle", 0, 0, IntRect{0, 0, 2, 2}, 0, 15},
        {"count above the rectangle", 0, 0, IntRect{0, 0, 2, 2}, 0, 17},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(texture->ValidateTransfer(c.level, c.slice, c.rect, View(bytes), c.start, c.count), ArgumentError)
            << c.what;
    }
    // Level 6 of a 64 x 64 texture is 1 x 1, so one 32-bit element fills it. A missing rectangle
    // stands for the whole level and is returned as such.
    EXPECT_EQ(texture->ValidateTransfer(6, 0, std::nullopt, View(colors), 0, 1), (IntRect{0, 0, 1, 1}));
    EXPECT_EQ(texture->ValidateTransfer(0, 0, IntRect{2, 3, 2, 2}, View(bytes), 100, 16), (IntRect{2, 3, 2, 2}));
}

TEST_F(Texture2DTransferChecks, CountMessageStatesGivenAndRequiredBytes) {
    const auto texture = Make(64, 64, false, 0);
    std::vector<std::uint8_t> bytes(32);
    try {
        // 2 x 2 texels of 4 bytes need 16 bytes, and 15 are given. The message has to name the
        // given count before the required one.
        texture->ValidateTransfer(0, 0, IntRect{0, 0, 2, 2}, View(bytes), 0, 15);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        const std::string message = error.what();
        EXPECT_LT(message.find("15"), message.find("16")) << message;
    }
}

TEST_F(Texture2DTransferChecks, ElementTypeMustDivideThePixelSize) {
    const auto luminance = Make(8, 8, false, 12);  // 1-byte pixels
    std::vector<std::uint32_t> colors(64);
    // The element type is refused before the start index is looked at.
    EXPECT_THROW(luminance->ValidateTransfer(0, 0, std::nullopt, View(colors), -5, 64), ArgumentError);
    const auto wide = Make(8, 8, false, 15);  // 16-byte pixels take 4-byte elements, not 12-byte ones
    // Three times four bytes without padding, so 12 is a multiple of 4 and smaller than the
    // 16-byte pixel, yet 16 / 12 leaves a remainder. That is what must be refused.
    struct Twelve {
        std::uint8_t b[12];
    };
    std::vector<Twelve> twelve(64);
    EXPECT_THROW(wide->ValidateTransfer(0, 0, std::nullopt, View(twelve), 0, 64), ArgumentError);
    // 8 * 8 pixels of 16 bytes are 1024 bytes, or 256 floats.
    std::vector<float> floats(256);
    EXPECT_NO_THROW(wide->ValidateTransfer(0, 0, std::nullopt, View(floats), 0, 256));
}

TEST_F(Texture2DTransferChecks, MissingArrayIsArgumentNull) {
    const auto texture = Make(4, 4, false, 0);
    EXPECT_THROW(texture->ValidateTransfer(0, 0, std::nullopt, TransferArray{}, 0, 0), ArgumentNullError);
    // A default span has a null data pointer and counts as a missing array, not as one of length
    // zero.
    EXPECT_THROW(texture->WriteData(std::span<const std::uint8_t>()), ArgumentNullError);
}

TEST_F(Texture2DTransferChecks, CompressedRectanglesCoverWholeBlocks) {
    const auto dxt3 = Make(16, 16, true, 5);  // 4 x 4 blocks of 16 bytes
    // Exactly level 0: 4 x 4 blocks of 16 bytes are 256 bytes.
    std::vector<std::uint8_t> bytes(16 * 16);
    // Block-aligned areas need one block per 4 x 4 texels.
    EXPECT_EQ(dxt3->ValidateTransfer(0, 0, IntRect{4, 8, 4, 4}, View(bytes), 0, 16), (IntRect{4, 8, 4, 4}));
    EXPECT_EQ(dxt3->ValidateTransfer(0, 0, std::nullopt, View(bytes), 0, 256), (IntRect{0, 0, 16, 16}));
    // The smallest levels keep their true size and still take a whole block.
    EXPECT_EQ(dxt3->ValidateTransfer(3, 0, std::nullopt, View(bytes), 0, 16), (IntRect{0, 0, 2, 2}));
    EXPECT_EQ(dxt3->ValidateTransfer(4, 0, std::nullopt, View(bytes), 0, 16), (IntRect{0, 0, 1, 1}));
    // Off-block corners and partial blocks inside the level are refused, not widened.
    for (const IntRect rect : {IntRect{1, 1, 2, 2}, IntRect{0, 2, 4, 4}, IntRect{0, 0, 6, 4}, IntRect{4, 0, 4, 3}}) {
        // The first two rectangles start off a block corner. The other two start on one but end at
        // x = 6 and y = 3, in the middle of a block and short of the 16-texel edge.
        EXPECT_THROW(dxt3->ValidateTransfer(0, 0, rect, View(bytes), 0, 16), ArgumentError)
            << rect.X << "," << rect.Y << " " << rect.Width << "x" << rect.Height;
    }
    // A 10 x 6 level edge: partial blocks are fine where the rectangle reaches the edge.
    const auto edge = Make(10, 6, false, 5);
    // 8 + 2 = 10 and 4 + 2 = 6 reach both edges, so this partial block is accepted and costs a
    // full 16 bytes.
    EXPECT_EQ(edge->ValidateTransfer(0, 0, IntRect{8, 4, 2, 2}, View(bytes), 0, 16), (IntRect{8, 4, 2, 2}));
    // Sizes round up to blocks: 10 texels take 3 across and 6 take 2 down, so 3 * 2 * 16 = 96
    // bytes.
    EXPECT_NO_THROW(edge->ValidateTransfer(0, 0, std::nullopt, View(bytes), 0, 3 * 2 * 16));
}

TEST_F(Texture2DTransferChecks, PvrtcNeedsItsMinimumImageBytes) {
    std::vector<std::uint8_t> bytes(64);
    // A 4 x 4 PVRTC image is stored as at least 16 x 8 texels (2 bits) or 8 x 8 (4 bits): 32 bytes
    // either way. One byte short, one over, or the single block a plain block count would ask for
    // (8 bytes) is refused.
    struct Case {
        std::int32_t format, width, height, bytes;
    };
    // 32 x 8 at 2 bits is above the minimum: 256 * 2 / 8 = 64 bytes. 16 x 4 at 4 bits is raised to
    // 16 x 8: 128 * 4 / 8 = 64 bytes.
    for (const Case& c : {Case{50, 4, 4, 32}, Case{51, 4, 4, 32}, Case{52, 8, 4, 32}, Case{53, 8, 8, 32},
                          Case{50, 32, 8, 64}, Case{51, 16, 4, 64}}) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        const auto texture = Make(c.width, c.height, false, c.format);
        // For a 32-byte image this tries 8, 31 and 33, so the size must match exactly and not
        // merely be large enough.
        for (const std::int32_t wrong : {8, c.bytes - 1, c.bytes + 1}) {
            EXPECT_THROW(texture->ValidateTransfer(0, 0, std::nullopt, View(bytes), 0, wrong), ArgumentError) << wrong;
        }
        EXPECT_NO_THROW(texture->ValidateTransfer(0, 0, std::nullopt, View(bytes), 0, c.bytes));
    }
}

TEST_F(Texture2DTransferChecks, ConstructionChecksItsArgumentsInOrder) {
    EXPECT_THROW(Texture2DObject(nullptr, 4, 4), ArgumentNullError);
    EXPECT_THROW(Texture2DObject(device_, 0, 4), ArgumentOutOfRangeError);
    EXPECT_THROW(Texture2DObject(device_, 4, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(Texture2DObject(device_, 4, 4, false, 0, 0, false, 2), ArgumentError);
    const auto levels = Make(256, 64, true, 0);
    // The longer side decides: 256 halves eight times to reach 1, which makes 9 levels, although
    // 64 gets there sooner.
    EXPECT_EQ(levels->GetLevelCount(), 9);
    EXPECT_EQ(Make(1, 1, true, 0)->GetLevelCount(), 1);
    EXPECT_EQ(levels->GetGlTextureName(), TextureObject::NoGlTexture);
    EXPECT_FLOAT_EQ(levels->TexelWidth(), 1.0f / 256.0f);
}

TEST(Texture2DObject, SwapRedBlueExchangesBytesZeroAndTwo) {
    std::vector<std::uint32_t> pixels{0x281E140Au, 0x01020304u};
    // The first two arguments multiply to the number of pixels handled: 1 * 1 swaps only the first
    // element and leaves the second as it was.
    Texture2DObject::SwapRedBlue(1, 1, pixels);
    EXPECT_EQ(pixels[0], 0x280A141Eu);  // bytes 10, 20, 30, 40 -> 30, 20, 10, 40
    EXPECT_EQ(pixels[1], 0x01020304u);
    // 1 * 3 asks for three pixels where two exist. The last check of this test also shows that the
    // refused call left the first pixel alone.
    EXPECT_THROW(Texture2DObject::SwapRedBlue(1, 3, pixels), IndexOutOfRangeError);
    // 0 * 5 is no pixels, so the 5 does not count as running past the array.
    Texture2DObject::SwapRedBlue(0, 5, pixels);  // nothing to do
    EXPECT_EQ(pixels[0], 0x280A141Eu);
}

TEST(Texture2DObject, ColourProcessorsZeroOrPremultiply) {
    std::vector<std::uint8_t> rgba{200, 100, 50, 0, 200, 100, 50, 128};
    Texture2DObject::ZeroTransparentPixels(rgba);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{0, 0, 0, 0, 200, 100, 50, 128}));
    // Works on the output of the step above: at alpha 128, 200 * 128 / 255 = 100.4 becomes 100,
    // 100 becomes 50 and 50 becomes 25.
    Texture2DObject::PremultiplyAlpha(rgba);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{0, 0, 0, 0, 100, 50, 25, 128}));
    std::vector<std::uint8_t> empty;
    // An empty buffer is an error for both helpers, not a call with nothing to do.
    EXPECT_THROW(Texture2DObject::ZeroTransparentPixels(empty), IndexOutOfRangeError);
    EXPECT_THROW(Texture2DObject::PremultiplyAlpha(empty), IndexOutOfRangeError);
}

}  // namespace
}  // namespace fw

#include "framework/base/Disposable.h"
#include "framework/resources/VolumeTextureObject.h"

namespace fw {
namespace {

TEST(VolumeTextureObject, ConstructionChecksItsSizesAndThenIsNotSupported) {
    const auto device = testsupport::MakeTestDevice();
    const std::size_t before = device->RegisteredResourceCount();
    // Only arguments that pass the null and size checks get as far as the NotSupportedError; the
    // next two lines fail earlier with their own types.
    EXPECT_THROW(VolumeTextureObject(device, 4, 4, 4, false, 0), NotSupportedError);
    EXPECT_THROW(VolumeTextureObject(device, 4, 4, 0, false, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(VolumeTextureObject(nullptr, 4, 4, 4, false, 0), ArgumentNullError);
    // Compared with the count taken before the attempts, so resources the device already holds do
    // not matter.
    EXPECT_EQ(device->RegisteredResourceCount(), before);  // nothing stays registered
}

TEST(VolumeTextureObject, BoxChecks) {
    std::vector<std::uint8_t> bytes(256);
    const TransferArray view = TransferArray::Of(std::span<std::uint8_t>(bytes));
    // 4 * 4 * 4 texels of 4 bytes are 256 bytes. The two numbers before the array are the depth
    // range, whose end is exclusive: 0 to 4 covers all four slices.
    EXPECT_NO_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 0, 0, 0, 4, 4, 0, 4, view, 0, 256));
    // The count of 0 agrees with a depth range of 2 to 2, so it is the empty box itself that is
    // refused.
    EXPECT_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 0, 0, 0, 4, 4, 2, 2, view, 0, 0), ArgumentError);
    EXPECT_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 0, 0, 0, 4, 4, 0, 5, view, 0, 256), ArgumentError);
    EXPECT_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 0, 0, 0, 4, 4, -1, 4, view, 0, 256), ArgumentError);
    EXPECT_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 40, 0, 0, 4, 4, 0, 4, view, 0, 256), ArgumentError);
    EXPECT_THROW(VolumeTextureObject::ValidateTransfer(4, 4, 4, 1, 0, 0, 0, 0, 4, 4, 0, 4, view, 0, 255), ArgumentError);
}

TEST(Texture2DObject, DisposingThroughTheDisposableViewReleasesTheTexture) {
    const auto device = testsupport::MakeTestDevice();
    auto texture = std::make_shared<Texture2DObject>(device, 4, 4, false, 0, Texture2DObject::KindNoStorage);
    // Both pointers share one object and one owner count, so disposing through the interface must
    // show in the texture as well and take it off the device's list.
    const std::shared_ptr<Disposable> owned = texture;  // how the content manager holds what it loaded
    owned->Dispose();
    EXPECT_TRUE(texture->IsDisposed());
    EXPECT_TRUE(owned->IsDisposed());
    EXPECT_FALSE(device->IsRegistered(*texture));
    texture->Dispose();  // a second dispose through the resource does nothing
}

}  // namespace
}  // namespace fw
