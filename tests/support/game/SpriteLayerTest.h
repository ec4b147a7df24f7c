#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/QueuedQuads.h"

namespace testsupport {

// Real GL with a render device, a sprite batch of 1024 quads and a bound 480x270 sprite layer, for
// game draws read back as the quads they queued. Derived fixtures release their textures before
// calling TearDown.
class SpriteLayerTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device = fw::RenderDevice::Create();
        batch = std::make_unique<fw::QuadBatch>(device, 1024);
        layer = std::make_shared<fw::OffscreenTarget2D>(device, 480, 270);
        device->BindTarget(layer);
    }
    void TearDown() override {
        batch.reset();
        device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        device->Dispose();
        device.reset();
        GlTest::TearDown();
    }

    // A blank atlas sheet.
    std::shared_ptr<fw::Texture2DObject> MakeSheet() {
        return std::make_shared<fw::Texture2DObject>(device, 2048, 2048);
    }

    // The quads draw queued between a Begin and End of the batch.
    template <typename DrawFn>
    std::vector<QueuedQuad> QueuedBy(DrawFn&& draw) {
        batch->Begin();
        std::forward<DrawFn>(draw)(*batch);
        std::vector<QueuedQuad> quads = ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    std::shared_ptr<fw::RenderDevice> device;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

}  // namespace testsupport
