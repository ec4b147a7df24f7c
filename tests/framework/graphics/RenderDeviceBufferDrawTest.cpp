/*
 * Draws a full-target red quad from a vertex and an index buffer and checks which GL calls each
 * draw sends. The fixture fills both buffers but binds neither, so the tests can show that a draw
 * is refused until both are bound. A repeated draw must reuse the attribute pointers already set,
 * while a draw from caller memory in between must make the next buffer draw send them again.
 * Single pixels read back prove that the right vertices were used.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/PosColorVertex.h"
#include "framework/resources/VertexBufferObject.h"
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

class BufferDraws : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(8);
        settings->SetHeight(8);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(8, 8);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(ViewportValue(0, 0, 8, 8, 0.0f, 1.0f));
        device_->SetVertexShader(testsupport::MakeVertexShader(device_));
        device_->SetPixelShader(testsupport::MakeShader(device_, GpuShader::StagePixel, PlainPixel));
        device_->Clear(PackedColor(0xFF000000u));
        const PackedColor red(0xFF0000FFu);
        const std::array<PosColorVertex, 4> quad{
            PosColorVertex(Vec3f(-1, 1, 0), red), PosColorVertex(Vec3f(1, 1, 0), red),
            PosColorVertex(Vec3f(-1, -1, 0), red), PosColorVertex(Vec3f(1, -1, 0), red)};
        vertices_ = VertexBufferObject::ForType<PosColorVertex>(device_, 4, 0);
        vertices_->WriteData(std::span<const PosColorVertex>(quad));
        indices_ = std::make_shared<IndexBufferObject>(device_, IndexBufferObject::SixteenBits, 6, 0);
        const std::array<std::uint16_t, 6> pattern{0, 1, 2, 1, 3, 2};
        indices_->WriteData(std::span<const std::uint16_t>(pattern));
    }
    void TearDown() override {
        // The fixture gives up its buffers before the device they were created on is disposed.
        vertices_.reset();
        indices_.reset();
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        // The local integer serves as a one-element span, which fits a read of exactly one pixel.
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<VertexBufferObject> vertices_;
    std::shared_ptr<IndexBufferObject> indices_;
};

TEST_F(BufferDraws, AnIndexedDrawFillsAndARepeatSendsNoAttributeCalls) {
    EXPECT_THROW(device_->DrawIndexed(0, 0, 0, 2), InvalidOperationError);
    device_->BindVertexBuffer(vertices_);
    // A vertex buffer alone is not enough for an indexed draw, so the error stays the same until
    // the index buffer is set too.
    EXPECT_THROW(device_->DrawIndexed(0, 0, 0, 2), InvalidOperationError);
    device_->SetIndexBuffer(indices_);
    EXPECT_THROW(device_->DrawIndexed(0, 0, 0, 0), ArgumentOutOfRangeError);
    // Two triangles from index 1 would need seven indices, and the buffer holds six.
    EXPECT_THROW(device_->DrawIndexed(0, 0, 1, 2), ArgumentOutOfRangeError);
    // The four refused draws above are not counted.
    EXPECT_EQ(device_->Counters().Draws, 0);

    device_->DrawIndexed(0, 0, 0, 2);
    EXPECT_EQ(Probe(4, 4), 0xFF0000FFu);
    // The spy is created after the first draw, so its counts cover the repeat alone.
    testsupport::GlSpy spy;
    device_->DrawIndexed(0, 0, 0, 2);
    // Neither pointers nor buffers are sent again, as GL still holds them from the first draw.
    EXPECT_EQ(spy.Count("glVertexAttribPointer"), 0u);
    EXPECT_EQ(spy.Count("glBindBuffer"), 0u);
    EXPECT_EQ(spy.Count("glDrawElements"), 1u);
    EXPECT_EQ(device_->Counters().Draws, 2);
    // Two draws of two triangles each make four primitives.
    EXPECT_EQ(device_->Counters().Primitives, 4);
}

TEST_F(BufferDraws, ACallerArrayDrawInBetweenForcesTheAttributesAgain) {
    device_->BindVertexBuffer(vertices_);
    device_->SetIndexBuffer(indices_);
    device_->DrawIndexed(0, 0, 0, 2);
    const std::array<PosColorVertex, 3> triangle{PosColorVertex(Vec3f(-1, 1, 0), PackedColor(0xFF00FF00u)),
                                                 PosColorVertex(Vec3f(1, 1, 0), PackedColor(0xFF00FF00u)),
                                                 PosColorVertex(Vec3f(-1, -1, 0), PackedColor(0xFF00FF00u))};
    // The green triangle covers the upper-left half, pixel (1, 1) included. It also points the
    // attributes at caller memory, which the following buffer draw must undo.
    device_->DrawFromArray(0, std::span<const PosColorVertex>(triangle), 0, 1);
    testsupport::GlSpy spy;
    device_->DrawIndexed(0, 0, 0, 2);
    // One pointer is sent for the position and one for the colour.
    EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
    // Red here shows that the quad was read from the buffer again and drawn over the green
    // triangle.
    EXPECT_EQ(Probe(1, 1), 0xFF0000FFu);
    device_->DrawNonIndexed(1, -3, 2);
    // The negative first vertex raises nothing, and the call counts as the fourth draw after two
    // indexed draws and one from the caller array.
    EXPECT_EQ(device_->Counters().Draws, 4);
    EXPECT_THROW(device_->DrawNonIndexed(5, 0, 1), NotSupportedError);
}

}  // namespace
