#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ViewportValue.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/OffscreenFramebuffer.h"

namespace testsupport {

// A device on headless GL whose back buffer is an offscreen framebuffer of the given size, so that
// what a draw operation queues can be read back as pixels of a frame.
class BackBufferFixture : public ContentDeviceFixture {
protected:
    BackBufferFixture(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

    std::shared_ptr<fw::RenderDevice> MakeDevice() override {
        auto settings = std::make_shared<fw::BackBufferSettings>();
        settings->SetWidth(width_);
        settings->SetHeight(height_);
        framebuffer_ = std::make_unique<OffscreenFramebuffer>(width_, height_);
        auto device = fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false, settings);
        device->DefaultFramebuffer = framebuffer_->Name();
        fw::GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device->SetViewport(fw::ViewportValue(0, 0, width_, height_, 0.0f, 1.0f));
        return device;
    }
    void ReleaseGlObjects() override { framebuffer_.reset(); }

    // The red, green and blue of one pixel of the frame (top-left origin).
    std::array<int, 3> Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(fw::IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>((pixel >> 16) & 0xFF)};
    }

    const std::int32_t width_;
    const std::int32_t height_;
    std::unique_ptr<OffscreenFramebuffer> framebuffer_;
};

// The 480x270 world layer as the back buffer.
class WorldLayerFixture : public BackBufferFixture {
protected:
    WorldLayerFixture() : BackBufferFixture(480, 270) {}
};

}  // namespace testsupport
