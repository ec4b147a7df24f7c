/*
 * Checks offscreen 2-D and cube targets on a real GL context, together with the device that binds
 * them. Binding a target finds or makes a cached framebuffer and sets the viewport; moving away
 * resolves multisampled colour and rebuilds mipmaps in the target's texture. Disposing drops the
 * cached framebuffers and queues their GL objects, which are deleted during later calls to
 * Present. The tests read pixels back, count GL calls or look at the caches and queues to see
 * this.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlDeletionEntry.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/RenderDevice.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"

namespace fw {
namespace {

// Gives each test a fresh device with a 320 x 200 back buffer, the size that viewports return to
// once no target is bound.
class OffscreenTargetOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        // The GL context must exist before the device is created on it.
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(320);
        settings->SetHeight(200);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
    }
    void TearDown() override {
        // The discard colour is static, so a test that changes it would otherwise affect the ones
        // that follow.
        RenderDevice::SetDiscardColor(PackedColor(0xFF000000u));
        // The device goes before the base class tears down the context that its GL objects belong
        // to.
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }
    // Reads one mip level back as 32-bit pixels. The buffer is sized for that level, not for the
    // whole texture, so level 3 of an 8 x 8 target gives a single pixel.
    static std::vector<std::uint32_t> Pixels(Texture2DObject& texture, std::int32_t level = 0) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        TextureObject::LevelSize(texture.Width(), texture.Height(), level, w, h);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        texture.ReadData(level, std::nullopt, std::span<std::uint32_t>(pixels), 0, static_cast<std::int32_t>(pixels.size()));
        return pixels;
    }
    // Counts the queued deletions of one kind; entries are packed into 64-bit values, and
    // GlDeletionEntry unpacks the kind.
    std::size_t QueuedOfKind(std::uint32_t kind) const {
        std::size_t count = 0;
        for (const std::uint64_t entry : device_->QueuedDeletions()) {
            count += GlDeletionEntry(entry).Kind() == kind ? 1u : 0u;
        }
        return count;
    }

    std::shared_ptr<RenderDevice> device_;
};

TEST_F(OffscreenTargetOnGl, GameFormHasItsDefaultsAndUndrawableFormatsBecomeColour) {
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 480, 270);
    EXPECT_EQ(target->GetFormat(), 0);
    EXPECT_EQ(target->GetDepthFormat(), 0);
    EXPECT_EQ(target->GetMultisampleCount(), 0);
    EXPECT_EQ(target->GetUsage(), 0);
    EXPECT_EQ(target->GetWidth(), 480);
    EXPECT_EQ(target->GetHeight(), 270);
    EXPECT_EQ(target->GetColorBuffer(), 0u);  // drawn straight into the texture
    // Each of these formats is replaced by format 0, while format 1 below is kept.
    for (const std::int32_t format : {4, 5, 6, 7, 8, 12, 33, 34, 35, 70}) {
        EXPECT_EQ(OffscreenTarget2D::SelectTargetFormat(device_, format), 0) << format;
    }
    EXPECT_EQ(OffscreenTarget2D::SelectTargetFormat(device_, 1), 1);
    // A request for one sample is the same as no multisampling and is reported as 0.
    EXPECT_EQ(std::make_shared<OffscreenTarget2D>(device_, 4, 4, false, 0, 0, 1)->GetMultisampleCount(), 0);
}

TEST_F(OffscreenTargetOnGl, BindingSetsViewportAndScissorAndTheSameTargetTwiceDoesNothing) {
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 480, 270, false, 0, 3);
    device_->BindTarget(target);
    EXPECT_TRUE(device_->IsRenderTargetBound());
    EXPECT_EQ(device_->Viewport().GetBounds(), (IntRect{0, 0, 480, 270}));
    EXPECT_EQ(device_->GetScissor(), (IntRect{0, 0, 480, 270}));
    EXPECT_EQ(device_->GetActiveDepthFormat(), 3);
    EXPECT_EQ(device_->Counters().TargetSwitches, 1);
    {
        // The spy starts after the first bind and ends with this block, so it sees only the
        // repeated bind, which must make no GL call at all.
        testsupport::GlSpy spy;
        device_->BindTarget(target);
        EXPECT_TRUE(spy.Take().empty());
    }
    EXPECT_EQ(device_->Counters().TargetSwitches, 1);
    // Presenting is refused while a target is bound; after the null bind below it works again.
    EXPECT_THROW(device_->Present(), InvalidOperationError);
    // Null goes back to the back buffer, with its own viewport and depth format, and counts as the
    // second switch.
    device_->BindTarget(nullptr);
    EXPECT_EQ(device_->Viewport().GetBounds(), (IntRect{0, 0, 320, 200}));
    EXPECT_EQ(device_->GetActiveDepthFormat(), device_->Settings().GetDepthFormat());
    EXPECT_EQ(device_->Counters().TargetSwitches, 2);
    EXPECT_NO_THROW(device_->Present());
}

TEST_F(OffscreenTargetOnGl, UsageZeroClearsWithTheDiscardColourAtEverySwitch) {
    RenderDevice::SetDiscardColor(PackedColor(0xFF336699u));
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 16, 8);
    // Nothing is drawn between the two binds, so the pixels read below can only come from the
    // clear done by the device.
    device_->BindTarget(target);
    device_->BindTarget(nullptr);
    for (const std::uint32_t pixel : Pixels(*target)) {
        ASSERT_EQ(pixel, 0xFF336699u);
    }
}

TEST_F(OffscreenTargetOnGl, FramebuffersAreMadeOnceAndDroppedWithTheirTarget) {
    const auto a = std::make_shared<OffscreenTarget2D>(device_, 1920, 1080, false, 0, 2);
    const auto b = std::make_shared<OffscreenTarget2D>(device_, 480, 270);
    // Created after the targets, so the spy counts only what binding them does.
    testsupport::GlSpy spy;
    // Six binds need just two framebuffers, since rounds two and three must find both in the
    // cache.
    for (int round = 0; round < 3; ++round) {
        device_->BindTarget(a);
        device_->BindTarget(b);
    }
    device_->BindTarget(nullptr);
    EXPECT_EQ(spy.Count("glGenFramebuffers"), 2u);
    EXPECT_EQ(device_->FramebufferCacheSize(), 2u);
    const std::size_t before = QueuedOfKind(GlDeletionEntry::KindFramebuffer);
    // Disposing removes the framebuffer from the cache at once but only queues its GL deletion.
    a->Dispose();
    EXPECT_EQ(device_->FramebufferCacheSize(), 1u);
    EXPECT_EQ(QueuedOfKind(GlDeletionEntry::KindFramebuffer), before + 1);
    // Only a was created with a depth format, so exactly one renderbuffer is queued.
    EXPECT_EQ(QueuedOfKind(GlDeletionEntry::KindRenderbuffer), 1u);  // a's depth buffer
    // A second Dispose must queue nothing, or the same GL name would be deleted twice and might by
    // then belong to another object.
    a->Dispose();
    EXPECT_EQ(QueuedOfKind(GlDeletionEntry::KindFramebuffer), before + 1);
    // Two presents are enough for the queue to run empty.
    device_->Present();
    device_->Present();
    EXPECT_TRUE(device_->PendingDeletions().empty());
}

TEST_F(OffscreenTargetOnGl, DisposeOnAWorkerOnlyQueuesTheGlObjects) {
    auto target = std::make_shared<OffscreenTarget2D>(device_, 64, 64, false, 0, 3, 4);
    // Binding once creates the framebuffer; without this, Dispose would have none to drop.
    device_->BindTarget(target);
    device_->BindTarget(nullptr);
    // GL calls need a context current on the calling thread, so Dispose may only change the cache
    // and add to the queue here. The join comes before the checks, which read both without racing
    // the worker.
    std::thread worker([&] { target->Dispose(); });  // no GL context on this thread
    worker.join();
    EXPECT_EQ(device_->FramebufferCacheSize(), 0u);
    EXPECT_GE(QueuedOfKind(GlDeletionEntry::KindFramebuffer), 1u);
    EXPECT_GE(QueuedOfKind(GlDeletionEntry::KindRenderbuffer), 1u);
    device_->Present();
    device_->Present();  // deleted here, on the main thread
}

TEST_F(OffscreenTargetOnGl, MultisampledTargetsResolveIntoTheirTexture) {
    // The count cannot be tested where the driver clamps 2 samples to fewer.
    if (device_->ClampMultisampleCount(2) < 2) {
        GTEST_SKIP() << "no multisampling on this driver";
    }
    // Three samples are requested and 2 are expected, so the count is lowered to a supported one
    // instead of being refused.
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 32, 16, false, 0, 2, 3, 1);
    EXPECT_EQ(target->GetMultisampleCount(), 2);
    // Drawing goes to a separate multisampled buffer, so the texture gets the colour only through
    // the resolve.
    EXPECT_NE(target->GetColorBuffer(), 0u);
    device_->BindTarget(target);
    device_->Clear(PackedColor(0xFF00FF00u));
    // Moving away triggers the resolve, which uses a framebuffer from a cache of its own.
    device_->BindTarget(nullptr);
    EXPECT_EQ(device_->ResolveFramebufferCacheSize(), 1u);
    for (const std::uint32_t pixel : Pixels(*target)) {
        ASSERT_EQ(pixel, 0xFF00FF00u);
    }
}

TEST_F(OffscreenTargetOnGl, MipmapsRegenerateWhenDrawingMovesAway) {
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 8, 8, true, 0, 0, 0, 1);
    // The sizes 8, 4, 2 and 1 make four levels, so level 3 below is a single pixel.
    EXPECT_EQ(target->GetLevelCount(), 4);
    device_->BindTarget(target);
    device_->Clear(PackedColor(0xFF0000FFu));
    device_->BindTarget(nullptr);
    EXPECT_EQ(Pixels(*target, 3), std::vector<std::uint32_t>{0xFF0000FFu});
    // The second round shows that the levels are rebuilt after each drawing, not just the first
    // time.
    device_->BindTarget(target);
    device_->Clear(PackedColor(0xFFFF0000u));
    device_->BindTarget(nullptr);
    EXPECT_EQ(Pixels(*target, 3), std::vector<std::uint32_t>{0xFFFF0000u});
}

TEST_F(OffscreenTargetOnGl, BindingManyTargetsChecksItsArguments) {
    const auto a = std::make_shared<OffscreenTarget2D>(device_, 8, 8, false, 0, 0, 0, 1);
    const auto b = std::make_shared<OffscreenTarget2D>(device_, 8, 8, false, 0, 0, 0, 1);
    std::vector<TargetBindingValue> bindings{TargetBindingValue::FromTarget2D(a), TargetBindingValue::FromTarget2D(b)};
    device_->BindTargets(bindings);
    EXPECT_EQ(device_->GetRenderTargetCount(), 2);
    EXPECT_EQ(device_->GetBoundTargets().size(), 2u);
    device_->Clear(PackedColor(0xFF102030u));
    // An empty list works like a null target and returns to the back buffer.
    device_->BindTargets({});
    // The second target is read because one clear must reach every bound target; 8 x 8 gives 64
    // pixels.
    EXPECT_EQ(Pixels(*b), std::vector<std::uint32_t>(64, 0xFF102030u));
    EXPECT_THROW(TargetBindingValue::FromTarget2D(nullptr), ArgumentNullError);
    // Nine bindings are too many. The call must fail before it binds anything, as the last check
    // shows.
    std::vector<TargetBindingValue> nine(9, bindings[0]);
    EXPECT_THROW(device_->BindTargets(nine), ArgumentError);
    EXPECT_FALSE(device_->IsRenderTargetBound());
}

}  // namespace
}  // namespace fw

#include "framework/graphics/OffscreenTargetCube.h"

namespace fw {
namespace {

TEST_F(OffscreenTargetOnGl, CubeTargetsDrawIntoTheBoundFaceWithAClampedSampleCount) {
    const auto cube = std::make_shared<OffscreenTargetCube>(device_, 8, false, 0, 2, 3, 1);
    // Cube targets must get the same sample count that the device's own clamping gives.
    EXPECT_EQ(cube->GetMultisampleCount(), device_->ClampMultisampleCount(3));
    // OpenGL numbers the cube faces in a row from 0x8515, so face 5 is 0x8515 + 5 = 0x851A.
    EXPECT_EQ(cube->GetFaceTarget(5), 0x851Au);
    EXPECT_THROW(device_->BindTarget(cube, 6), ArgumentOutOfRangeError);
    EXPECT_THROW(device_->BindTarget(cube, -1), ArgumentOutOfRangeError);
    // The typed null pointer selects the cube overload. Face 7 is out of range but is not checked
    // when there is no target.
    EXPECT_NO_THROW(device_->BindTarget(std::shared_ptr<OffscreenTargetCube>(), 7));
    device_->BindTarget(cube, 3);
    EXPECT_EQ(device_->Viewport().GetBounds(), (IntRect{0, 0, 8, 8}));
    device_->Clear(PackedColor(0xFF0000FFu));
    device_->BindTarget(cube, 4);  // the other face gets its own framebuffer
    device_->Clear(PackedColor(0xFF00FF00u));
    device_->BindTarget(std::shared_ptr<OffscreenTargetCube>(), 0);
    // Faces 3 and 4 were bound, which makes two entries for one cube; disposing it must drop both.
    EXPECT_EQ(device_->FramebufferCacheSize(), 2u);
    cube->Dispose();
    EXPECT_EQ(device_->FramebufferCacheSize(), 0u);
}

TEST_F(OffscreenTargetOnGl, BindingsNameOnlySlicesTheTargetHas) {
    const auto cube = std::make_shared<OffscreenTargetCube>(device_, 4, false, 0, 2);
    const TargetBindingValue face = TargetBindingValue::FromCubeFace(cube, 5);
    EXPECT_EQ(face.GetTarget(), cube);
    EXPECT_EQ(face.GetSlice(), 5);
    EXPECT_EQ(face.GetDepthFormat(), 2);
    EXPECT_EQ(face.GetTarget()->GetFaceTarget(face.GetSlice()), 0x851Au);
    // Both ways of making a binding must apply the same range, slices 0 to 5 for a cube.
    for (const std::int32_t bad : {6, -1, INT32_MIN}) {
        EXPECT_THROW(TargetBindingValue::FromCubeFace(cube, bad), ArgumentOutOfRangeError) << bad;
        EXPECT_THROW(TargetBindingValue::FromAccess(cube, bad), ArgumentOutOfRangeError) << bad;
    }
    EXPECT_THROW(TargetBindingValue::FromCubeFace(nullptr, 0), ArgumentNullError);

    const auto flat = std::make_shared<OffscreenTarget2D>(device_, 4, 4, false, 0, 1);
    // This form compiles only while the conversion is not explicit; Convert2D below is the named
    // way to do the same.
    const TargetBindingValue converted = flat;  // the implicit conversion
    EXPECT_EQ(converted.GetTarget(), flat);
    EXPECT_EQ(converted.GetSlice(), 0);
    EXPECT_EQ(converted.GetDepthFormat(), 1);
    EXPECT_EQ(TargetBindingValue::Convert2D(flat).GetTarget(), flat);
    EXPECT_THROW(TargetBindingValue::Convert2D(nullptr), ArgumentNullError);
    // A single 2-D target has slice 0 only.
    EXPECT_NO_THROW(TargetBindingValue::FromAccess(flat, 0));
    EXPECT_THROW(TargetBindingValue::FromAccess(flat, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(TargetBindingValue::FromAccess(flat, -1), ArgumentOutOfRangeError);
}

TEST_F(OffscreenTargetOnGl, ContentLostHandlersAreAddedAndRemoved) {
    const auto flat = std::make_shared<OffscreenTarget2D>(device_, 4, 4);
    const auto cube = std::make_shared<OffscreenTargetCube>(device_, 4, false, 0, 0);
    EXPECT_FALSE(flat->HasContentLostHandlers());
    // The returned subscription has to be kept in a variable, because a handler ends when its
    // subscription is destroyed, as the scoped case further down shows.
    Subscription first = flat->AddContentLost([](const void*) {});
    Subscription second = flat->AddContentLost([](const void*) {});
    EXPECT_TRUE(flat->HasContentLostHandlers());
    EXPECT_FALSE(cube->HasContentLostHandlers());  // each target keeps its own list
    // With one of two handlers gone, the target must still report that it has handlers.
    OffscreenTarget2D::RemoveContentLost(first);
    EXPECT_TRUE(flat->HasContentLostHandlers());
    OffscreenTarget2D::RemoveContentLost(second);
    EXPECT_FALSE(flat->HasContentLostHandlers());
    OffscreenTarget2D::RemoveContentLost(second);  // a second removal does nothing

    {
        const Subscription scoped = cube->AddContentLost([](const void*) {});
        EXPECT_TRUE(cube->HasContentLostHandlers());
    }
    EXPECT_FALSE(cube->HasContentLostHandlers());  // ends with its subscription
    EXPECT_FALSE(OffscreenTarget2D::IsContentLost());
    EXPECT_FALSE(OffscreenTargetCube::IsContentLost());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(OffscreenTargetOnGl, AResetForgetsFramebuffersAndBindingsWithoutTouchingLostObjects) {
    const auto target = std::make_shared<OffscreenTarget2D>(device_, 16, 16, false, 0, 2, 2);
    // Binding first gives the device a cached framebuffer and a bound target to forget.
    device_->BindTarget(target);
    device_->NotifyResetting();
    EXPECT_FALSE(device_->IsRenderTargetBound());
    EXPECT_EQ(device_->FramebufferCacheSize(), 0u);
    // The GL names are cleared, so the target cannot go on using names from before the reset.
    // TearDown still disposes the device afterwards, so that has to work in this state too.
    EXPECT_EQ(target->GetGlTexture(), TextureObject::NoGlTexture);
    EXPECT_EQ(target->GetDepthBuffer(), 0u);
    EXPECT_EQ(device_->Viewport().GetBounds(), (IntRect{0, 0, 320, 200}));
}

}  // namespace
}  // namespace fw
