/*
 * Draws quads straight from caller memory into an 8 by 6 offscreen framebuffer, then checks the
 * pixels, the draw counters and the errors for bad arguments. Every test gets a new device with
 * its shaders set and the target cleared to opaque black, so a pixel no draw has reached reads
 * 0xFF000000. Quads go through one shared index pattern, and the results come back either as the
 * whole frame or as a small rectangle. The refusal tests fix the exact limits of offsets, counts
 * and strides.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/PosColorVertex.h"
#include "framework/resources/VertexLayout.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tools/writers/TestShaders.h"

using namespace fw;

namespace {

constexpr std::string_view PlainPixel =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec4 v_color;\n"
    "out vec4 color;\n"
    "void main() { color = v_color; }\n";

// Colours are packed with red in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque
// red.
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Green = 0xFF00FF00u;

class ArrayDraws : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(8);
        settings->SetHeight(6);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(8, 6);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        // The device's default framebuffer and the GL binding must name the same offscreen target
        // before the first clear, or drawing and read-back would not meet in it.
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(ViewportValue(0, 0, 8, 6, 0.0f, 1.0f));
        device_->SetVertexShader(testsupport::MakeVertexShader(device_));
        device_->SetPixelShader(testsupport::MakeShader(device_, GpuShader::StagePixel, PlainPixel));
        device_->Clear(PackedColor(0xFF000000u));
    }
    void TearDown() override {
        // The device is disposed while its framebuffer still exists, and the base class ends last
        // because both need its GL set-up.
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    // A rectangle in clip space, as four vertices: top-left, top-right, bottom-left, bottom-right.
    static std::array<PosColorVertex, 4> Quad(float top, float bottom, std::uint32_t colour) {
        const PackedColor c(colour);
        return {PosColorVertex(Vec3f(-1, top, 0), c), PosColorVertex(Vec3f(1, top, 0), c),
                PosColorVertex(Vec3f(-1, bottom, 0), c), PosColorVertex(Vec3f(1, bottom, 0), c)};
    }

    std::vector<std::uint32_t> ReadAll() {
        // Pixels are stored row by row, so the pixel at (x, y) is element y * 8 + x.
        std::vector<std::uint32_t> pixels(8 * 6);
        device_->ReadBackBuffer(std::span(pixels));
        return pixels;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    // Two triangles, 0-1-2 and 1-3-2, share the diagonal from top-right to bottom-left. With the
    // vertex order of Quad both wind clockwise, so culling treats them alike.
    const std::array<std::uint16_t, 6> indices_{0, 1, 2, 1, 3, 2};
};

TEST_F(ArrayDraws, AnIndexedDrawFillsItsQuadAndReadBackPutsTheTopRowFirst) {
    const auto top = Quad(1.0f, 0.0f, Green);
    device_->DrawIndexedFromArrays(0, std::span<const PosColorVertex>(top), 0, 4,
                                   std::span<const std::uint16_t>(indices_), 0, 2);
    const auto pixels = ReadAll();
    // Clip heights 0 to 1 cover rows 0 to 2 of the six. Element 2 * 8 + 7 = 23 ends the last
    // covered row, and element 40 starts the bottom row, which keeps the clear colour.
    EXPECT_EQ(pixels[0], Green);
    EXPECT_EQ(pixels[2 * 8 + 7], Green);
    EXPECT_EQ(pixels[5 * 8], 0xFF000000u);
    EXPECT_EQ(device_->Counters().Draws, 1);
    EXPECT_EQ(device_->Counters().Primitives, 2);

    std::vector<std::uint32_t> corner(2 * 3);
    // The rectangle covers columns 6 and 7 of rows 1 to 3. Element 0 is pixel (6, 1) inside the
    // quad, and element 5 is pixel (7, 3) just below it.
    device_->ReadBackBuffer(IntRect{6, 1, 2, 3}, std::span(corner), 0, 6);
    EXPECT_EQ(corner[0], Green);
    EXPECT_EQ(corner[5], 0xFF000000u);
}

TEST_F(ArrayDraws, VerticesFromAnOffsetAndNonIndexedStripsDrawToo) {
    // Two filler vertices come first, so the quad starts at offset 2. The indices still run from 0
    // to 3, which shows that they count from the offset and not from the start of the array.
    std::vector<PosColorVertex> vertices(2, PosColorVertex(Vec3f(0, 0, 0), PackedColor(0)));
    const auto bottom = Quad(0.0f, -1.0f, Red);
    vertices.insert(vertices.end(), bottom.begin(), bottom.end());
    device_->DrawIndexedFromArrays(0, std::span<const PosColorVertex>(vertices), 2, 4,
                                   std::span<const std::uint16_t>(indices_), 0, 2);
    EXPECT_EQ(ReadAll()[5 * 8], Red);
    const auto top = Quad(1.0f, 0.0f, Green);
    // Type 1 is a strip: two triangles take 2 + 2 = 4 vertices, where a list would take six.
    device_->DrawFromArray(1, std::span<const PosColorVertex>(top), 0, 2);
    EXPECT_EQ(ReadAll()[0], Green);
}

TEST_F(ArrayDraws, ArgumentsAreCheckedBeforeAnyGlCall) {
    const auto quad = Quad(1.0f, -1.0f, Red);
    const std::span<const PosColorVertex> v(quad);
    const std::span<const std::uint16_t> i(indices_);
    // Index 4 is one past the four vertices declared for the draw, so index values are checked as
    // well as counts.
    const std::array<std::uint16_t, 6> outside{0, 1, 2, 1, 4, 2};
    auto narrow = VertexLayout::FindOrAddShared(8, std::array{VertexElementValue(0, 1, 0, 0)});
    testsupport::GlSpy spy;
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, std::span<const PosColorVertex>(), 0, 1, i, 0, 2),
                 ArgumentNullError);
    // Offset 4 equals the array length. The next case fails on the sum, as 1 + 4 = 5 vertices
    // exceed four.
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 4, 1, i, 0, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 1, 4, i, 0, 2), ArgumentOutOfRangeError);
    // Two triangles need six indices, and starting at 1 would need seven.
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 0, 4, i, 1, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 0, 4, i, 0, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(device_->DrawIndexedFromArrays(5, v, 0, 4, i, 0, 2), NotSupportedError);
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 0, 4, std::span<const std::uint16_t>(outside), 0, 2),
                 ArgumentOutOfRangeError);
    // The indexed draw refuses this 8-byte stride over 16-byte vertices, although the non-indexed
    // draw at the end of this test takes the same layout.
    EXPECT_THROW(device_->DrawIndexedFromArrays(0, v, 0, 4, i, 0, 2, narrow), ArgumentOutOfRangeError);
    // An empty span with a real address is a range error, while the default span above, which has
    // no address, is a null error.
    EXPECT_THROW(device_->DrawFromArray(0, std::span<const PosColorVertex>(quad.data(), 0), 0, 1), ArgumentOutOfRangeError);
    // One triangle needs three vertices and only two remain after offset 2.
    EXPECT_THROW(device_->DrawFromArray(0, v, 2, 1), ArgumentOutOfRangeError);
    // A wider stride than the vertex would walk GL past the array's end.
    auto wide = VertexLayout::FindOrAddShared(64, std::array{VertexElementValue(0, 2, 0, 0)});
    // Four points at a stride of 64 bytes span up to 256 bytes, while the array holds 4 * 16 = 64.
    EXPECT_THROW(device_->DrawFromArray(4, v, 0, 4, wide), ArgumentOutOfRangeError);
    device_->DrawFromArray(4, v, 0, 4, narrow);  // a narrower stride stays inside: accepted
    // Refused draws leave the counter alone, so only the accepted one shows. It is not indexed,
    // hence no glDrawElements.
    EXPECT_EQ(device_->Counters().Draws, 1);
    EXPECT_EQ(spy.Count("glDrawElements"), 0u);
}

TEST_F(ArrayDraws, ReadBackSizesCountFourBytesPerPixel) {
    std::vector<std::uint32_t> six(6);
    EXPECT_NO_THROW(device_->ReadBackBuffer(IntRect{0, 0, 2, 3}, std::span(six), 0, 6));
    std::vector<std::uint32_t> seven(7);
    // The size must match exactly: 2 * 3 pixels are 24 bytes, so 28 bytes are refused just as 20
    // are.
    EXPECT_THROW(device_->ReadBackBuffer(IntRect{0, 0, 2, 3}, std::span(seven), 0, 7), ArgumentError);
    EXPECT_THROW(device_->ReadBackBuffer(IntRect{0, 0, 2, 3}, std::span(six), 0, 5), ArgumentError);
    // Two halves per pixel, in memory order: (R | G << 8), then (B | A << 8); the top row first.
    const auto top = Quad(1.0f, 0.0f, 0xFF336699u);
    device_->DrawIndexedFromArrays(0, std::span<const PosColorVertex>(top), 0, 4,
                                   std::span<const std::uint16_t>(indices_), 0, 2);
    std::vector<std::uint16_t> halves(12);
    // Rows 1 and 2 lie in the quad and row 3 below it. 0xFF336699 splits into 0x6699 and 0xFF33,
    // and the clear colour into 0x0000 and 0xFF00.
    EXPECT_NO_THROW(device_->ReadBackBuffer(IntRect{0, 1, 2, 3}, std::span(halves), 0, 12));
    EXPECT_EQ(halves, (std::vector<std::uint16_t>{0x6699, 0xFF33, 0x6699, 0xFF33, 0x6699, 0xFF33, 0x6699, 0xFF33,
                                                  0x0000, 0xFF00, 0x0000, 0xFF00}));
    std::vector<std::uint64_t> wide(3);
    // Three 8-byte elements also make 24 bytes, yet they are refused: an element may not be wider
    // than a pixel.
    EXPECT_THROW(device_->ReadBackBuffer(IntRect{0, 0, 2, 3}, std::span(wide), 0, 3), ArgumentError);
    // Columns 7 and 8 are asked for, but the last column is 7. The next case would write six
    // elements from position 1 of a six-element span.
    EXPECT_THROW(device_->ReadBackBuffer(IntRect{7, 0, 2, 3}, std::span(six), 0, 6), ArgumentError);
    EXPECT_THROW(device_->ReadBackBuffer(IntRect{0, 0, 2, 3}, std::span(six), 1, 6), ArgumentError);
}

}  // namespace
