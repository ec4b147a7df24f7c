#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/PosColorVertex.h"
#include "framework/resources/VertexBufferObject.h"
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

constexpr std::uint32_t Black = 0xFF000000u;
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Green = 0xFF00FF00u;
constexpr std::uint32_t Blue = 0xFFFF0000u;

// Repeated draws from one caller array skip the attribute pointers they already set; everything
// else that points the attributes (buffer draws, other layouts or addresses, a device set up anew)
// must make the next caller-array draw send them again, or GL would read stale vertices.
class ArrayAttributes : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(8);
        settings->SetHeight(8);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(8, 8);
        device_ = MakeDevice(settings);
    }
    void TearDown() override {
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<RenderDevice> MakeDevice(const std::shared_ptr<BackBufferSettings>& settings) {
        auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        device->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device->SetViewport(ViewportValue(0, 0, 8, 8, 0.0f, 1.0f));
        device->SetVertexShader(testsupport::MakeVertexShader(device));
        device->SetPixelShader(testsupport::MakeShader(device, GpuShader::StagePixel, PlainPixel));
        device->Clear(PackedColor(Black));
        return device;
    }

    // A rectangle in clip space, as four vertices: top-left, top-right, bottom-left, bottom-right.
    static std::array<PosColorVertex, 4> Quad(float top, float bottom, std::uint32_t colour) {
        const PackedColor c(colour);
        return {PosColorVertex(Vec3f(-1, top, 0), c), PosColorVertex(Vec3f(1, top, 0), c),
                PosColorVertex(Vec3f(-1, bottom, 0), c), PosColorVertex(Vec3f(1, bottom, 0), c)};
    }

    void DrawArray(RenderDevice& device, std::span<const PosColorVertex> vertices, std::int32_t offset = 0) {
        device.DrawIndexedFromArrays(0, vertices, offset, 4, std::span<const std::uint16_t>(indices_), 0, 2);
    }

    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    const std::array<std::uint16_t, 6> indices_{0, 1, 2, 1, 3, 2};
};

TEST_F(ArrayAttributes, ARepeatFromTheSameArraySendsNoPointersAndReadsTheArrayAfresh) {
    std::vector<PosColorVertex> vertices(6, PosColorVertex(Vec3f(0, 0, 0), PackedColor(0)));
    const auto top = Quad(1.0f, 0.0f, Green);
    std::copy(top.begin(), top.end(), vertices.begin());
    DrawArray(*device_, vertices);
    EXPECT_EQ(Probe(0, 0), Green);

    // Same address, same layout: only the draw itself (the buffer unbinding stays, as the state
    // left behind must not change).
    const auto topRed = Quad(1.0f, 0.0f, Red);
    std::copy(topRed.begin(), topRed.end(), vertices.begin());
    {
        testsupport::GlSpy spy;
        DrawArray(*device_, vertices);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 0u);
        EXPECT_EQ(spy.Count("glBindBuffer"), 2u);
        EXPECT_EQ(spy.Count("glDrawElements"), 1u);
    }
    EXPECT_EQ(Probe(0, 0), Red);

    // Another first vertex is another address: the pointers follow it.
    const auto bottom = Quad(0.0f, -1.0f, Blue);
    std::copy(bottom.begin(), bottom.end(), vertices.begin() + 2);
    {
        testsupport::GlSpy spy;
        DrawArray(*device_, vertices, 2);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
    }
    EXPECT_EQ(Probe(0, 7), Blue);
    EXPECT_EQ(device_->Counters().Draws, 3);
}

TEST_F(ArrayAttributes, ABufferDrawAnotherLayoutOrAFreshDeviceMakeTheNextDrawPointAgain) {
    const auto top = Quad(1.0f, 0.0f, Green);
    DrawArray(*device_, top);

    // A buffer draw points the attributes at its buffer; the caller array must be pointed at again,
    // or the next draw would repeat the buffer's full red quad.
    const auto full = Quad(1.0f, -1.0f, Red);
    auto buffer = VertexBufferObject::ForType<PosColorVertex>(device_, 4, 0);
    buffer->WriteData(std::span<const PosColorVertex>(full));
    auto indices = std::make_shared<IndexBufferObject>(device_, IndexBufferObject::SixteenBits, 6, 0);
    indices->WriteData(std::span<const std::uint16_t>(indices_));
    device_->BindVertexBuffer(buffer);
    device_->SetIndexBuffer(indices);
    device_->DrawIndexed(0, 0, 0, 2);
    device_->Clear(PackedColor(Black));
    {
        testsupport::GlSpy spy;
        DrawArray(*device_, top);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
    }
    EXPECT_EQ(Probe(0, 0), Green);
    EXPECT_EQ(Probe(0, 7), Black);

    // The same bytes through a layout without the colour: one pointer, and the colour array is
    // switched off; the full layout afterwards points both again.
    auto positionOnly = VertexLayout::FindOrAddShared(16, std::array{VertexElementValue(0, 2, 0, 0)});
    {
        testsupport::GlSpy spy;
        device_->DrawIndexedFromArrays(0, std::span<const PosColorVertex>(top), 0, 4,
                                       std::span<const std::uint16_t>(indices_), 0, 2, positionOnly);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 1u);
        EXPECT_EQ(spy.Count("glDisableVertexAttribArray(1)"), 1u);
    }
    {
        testsupport::GlSpy spy;
        DrawArray(*device_, top);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
        EXPECT_EQ(spy.Count("glEnableVertexAttribArray(1)"), 1u);
    }

    // A device set up on the context starts from nothing it did not send itself.
    auto settings = std::make_shared<BackBufferSettings>();
    settings->SetWidth(8);
    settings->SetHeight(8);
    auto second = MakeDevice(settings);
    {
        testsupport::GlSpy spy;
        DrawArray(*second, top);
        EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
    }
    second->Dispose();
}

}  // namespace
