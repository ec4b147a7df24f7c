/*
 * Gives drawing tests a render device that targets a 16 x 16 offscreen framebuffer in a known
 * state. A test collects vertices with AddQuad, passes them with an effect to Draw, then reads
 * single pixels with Probe and splits them into channels. SetUp builds context, framebuffer and
 * device in that order, and TearDown releases them in reverse.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/ShaderPass.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"

namespace testsupport {

// A small back buffer on real GL for drawing with the built-in effects and reading pixels back:
// no culling, opaque blending, depth test with writes, nearest sampling on slot 0.
class StockEffectScene : public GlTest {
protected:
    // Probe coordinates run from 0 to 15.
    static constexpr std::int32_t Size = 16;

    void SetUp() override {
        GlTest::SetUp();
        auto settings = std::make_shared<fw::BackBufferSettings>();
        settings->SetWidth(Size);
        settings->SetHeight(Size);
        framebuffer_ = std::make_unique<OffscreenFramebuffer>(Size, Size);
        device_ = fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false, settings);
        // Telling the device which framebuffer is its back buffer and binding that framebuffer in
        // GL are separate steps, and both come before the state and the clear.
        device_->DefaultFramebuffer = framebuffer_->Name();
        fw::GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(fw::ViewportValue(0, 0, Size, Size, 0.0f, 1.0f));
        device_->SetRasterizerState(fw::RasterizerSettings::PresetNoCull());
        device_->SetBlendState(fw::BlendSettings::PresetReplace());
        device_->SetDepthStencilState(fw::DepthStencilSettings::PresetReadWrite());
        device_->GetSamplers().Set(0, fw::SamplerSettings::PresetNearestEdge());
        // Starts from black at the far depth 1.0, so an undrawn pixel reads 0 in red, green and
        // blue.
        device_->Clear(3, fw::Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }
    void TearDown() override {
        // The device is null if SetUp stopped early. It is disposed while the GL context still
        // exists, because GL objects can only be deleted with a context.
        if (device_) {
            device_->Dispose();
        }
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    // With a single texel, the texture coordinates of the vertices do not affect the sampled
    // colour.
    std::shared_ptr<fw::Texture2DObject> Solid(std::uint32_t colour) {
        auto texture = std::make_shared<fw::Texture2DObject>(device_, 1, 1);
        const std::uint32_t pixel[] = {colour};
        texture->WriteData(std::span<const std::uint32_t>(pixel));
        return texture;
    }

    // Applies the effect's current pass, then draws the vertices as a triangle list.
    template <typename Vertex>
    void Draw(fw::ShaderEffect& effect, const std::vector<Vertex>& vertices) {
        effect.GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
        // Apply has to come first, since the draw uses the state it sets. The division drops an
        // incomplete triangle: 7 vertices draw 2.
        device_->DrawFromArray(0, std::span<const Vertex>(vertices), 0, static_cast<std::int32_t>(vertices.size() / 3));
    }

    // Two triangles covering x0..x1, y0..y1 at depth z, each vertex made by make(x, y, z).
    template <typename Vertex, typename Make>
    static void AddQuad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float z, Make make) {
        // The triangles a b c and b d c share the edge b-c and wind the same way. Six vertices are
        // appended, so several quads can go into one Draw.
        const Vertex a = make(x0, y0, z), b = make(x1, y0, z), c = make(x0, y1, z), d = make(x1, y1, z);
        out.insert(out.end(), {a, b, c, b, d, c});
    }

    // RGBA bytes of a pixel, red in the low byte.
    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(fw::IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }
    // The channels are returned signed, so a test can subtract two of them without wrapping below
    // zero.
    static std::int32_t Red(std::uint32_t pixel) { return static_cast<std::int32_t>(pixel & 0xFFu); }
    static std::int32_t Green(std::uint32_t pixel) { return static_cast<std::int32_t>((pixel >> 8) & 0xFFu); }
    static std::int32_t Blue(std::uint32_t pixel) { return static_cast<std::int32_t>((pixel >> 16) & 0xFFu); }

    // Declared before the device, so that the device is destroyed first even when TearDown has not
    // run.
    std::unique_ptr<OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<fw::RenderDevice> device_;
};

}  // namespace testsupport
