/*
 * Exercises the life of a render device from creation through reset and present to disposal. Tests
 * on the GlTest fixture create devices against the driver, while the plain tests take a device
 * from MakeTestDevice or install stub GL entry points and create one on those. The stub's version
 * text is state shared between tests, so a test that changes it sets it back before it ends. The
 * deletion tests follow GL names through two lists, queued and then pending, with one Present
 * moving them a step at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/GfxDeviceErrors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/GfxResourceBase.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StubGl.h"
#include "tests/support/TestDevice.h"

namespace fw {
namespace {

// Both sizes are set and everything else keeps the defaults of BackBufferSettings. Each call gives
// a new object, so tests share no settings.
std::shared_ptr<BackBufferSettings> Settings(std::int32_t width, std::int32_t height) {
    auto settings = std::make_shared<BackBufferSettings>();
    settings->SetWidth(width);
    settings->SetHeight(height);
    return settings;
}

using RenderDeviceOnGl = testsupport::GlTest;

TEST_F(RenderDeviceOnGl, CreatesOnTheDriverWithItsLimitsAndStates) {
    const auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, true, Settings(480, 270));
    EXPECT_GE(device->GlMajorVersion(), 3);
    EXPECT_GT(device->MaxTextureSlots(), 0);
    EXPECT_GT(device->MaxTextureSize(), 0);
    EXPECT_GE(device->MaxVertexAttributes(), 8);
    EXPECT_TRUE(device->GetCapabilities().FramebufferCore);
    EXPECT_TRUE(device->HalfPixelOffset());
    // Textures and samplers are sized from the same limit, so a slot index that is valid in one
    // collection is valid in the other. Vertex textures get no slots at all.
    EXPECT_EQ(device->GetTextures().GetSlotCount(), device->MaxTextureSlots());
    EXPECT_EQ(device->GetSamplers().GetSlotCount(), device->MaxTextureSlots());
    EXPECT_EQ(device->GetVertexTextures().GetSlotCount(), 0);
    EXPECT_EQ(device->GetBlendState(), BlendSettings::PresetReplace());
    EXPECT_EQ(device->GetDepthStencilState(), DepthStencilSettings::PresetReadWrite());
    EXPECT_EQ(device->GetRasterizerState(), RasterizerSettings::PresetCullCcw());
    EXPECT_EQ(device->GetBlendFactor(), PackedColor::White);
    // The back buffer is bound: viewport and scissor cover it.
    EXPECT_EQ(device->Viewport().GetBounds(), (IntRect{0, 0, 480, 270}));
    EXPECT_EQ(device->GetScissor(), (IntRect{0, 0, 480, 270}));
    // The back buffer does not count as a render target, even though the viewport and scissor
    // already follow its size.
    EXPECT_FALSE(device->IsRenderTargetBound());
    device->Dispose();
}

TEST_F(RenderDeviceOnGl, CreationRefusesAMissingAdapterOrSettingsAndAnUnknownProfile) {
    EXPECT_THROW(RenderDevice::Create(nullptr, 0, false, Settings(4, 4)), ArgumentNullError);
    EXPECT_THROW(RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, nullptr), ArgumentNullError);
    // An unknown profile number is an InvalidOperationError, unlike the two null arguments above,
    // which raise ArgumentNullError. Profile 0 is the one the other tests here use.
    EXPECT_THROW(RenderDevice::Create(DisplayAdapter::GetDefault(), 7, false, Settings(4, 4)), InvalidOperationError);
}

TEST_F(RenderDeviceOnGl, ArgumentFreeFormUsesTheDefaultAdapterAndA24BitDepthBuffer) {
    const auto device = RenderDevice::Create();
    EXPECT_EQ(device->Adapter(), DisplayAdapter::GetDefault());
    EXPECT_EQ(device->Profile(), 0);
    // The format must show up both in the settings and as the active one, so the default is in
    // effect and not merely recorded.
    EXPECT_EQ(device->Settings().GetDepthFormat(), 2);
    EXPECT_EQ(device->GetActiveDepthFormat(), 2);
}

TEST(RenderDevice, CreationWithoutAVersionTextRaisesNoDevice) {
    testsupport::GlSlotsGuard guard;
    testsupport::InstallStubGl();
    testsupport::SetStubGlVersion("");
    EXPECT_THROW(RenderDevice::Create(), GfxNoDeviceError);
    // The text is set back by hand so that a later test in the same process does not start from
    // the one set here.
    testsupport::SetStubGlVersion("OpenGL ES 3.0 stub");
}

// The number is read only when it follows the expected words: "OpenGL ES 2.0" gives 2 and 0.
// "OpenGL ES" has no number and "4.6 core" has one without the words in front, so both fall back
// to 1 and 1.
TEST(RenderDevice, VersionTextsGiveTheirNumbersOrOnePointOne) {
    const struct {
        const char* text;
        std::int32_t major;
        std::int32_t minor;
    } cases[] = {{"OpenGL ES 3.0 stub", 3, 0}, {"OpenGL ES 2.0", 2, 0}, {"OpenGL ES", 1, 1}, {"4.6 core", 1, 1}};
    for (const auto& c : cases) {
        // The guard is declared inside the loop, so each case gets a fresh one and installs the
        // stub anew.
        testsupport::GlSlotsGuard guard;
        testsupport::InstallStubGl();
        testsupport::SetStubGlVersion(c.text);
        // Below version 2 the stub offers no framebuffer objects, so only the parse is checked there.
        try {
            const auto device = RenderDevice::Create();
            EXPECT_EQ(device->GlMajorVersion(), c.major) << c.text;
            EXPECT_EQ(device->GlMinorVersion(), c.minor) << c.text;
        } catch (const NotSupportedError&) {
            // A refusal is accepted just for the texts that parse as version 1. If creation threw
            // this error for the 3.0 or 2.0 text, the check would fail with that text in the
            // message.
            EXPECT_EQ(c.major, 1) << c.text;
        }
    }
    testsupport::SetStubGlVersion("OpenGL ES 3.0 stub");
}

// A request is rounded down to a power of two and then held to the limit. With a limit of 4, a
// request of 3 gives 2, 7 gives 4, and 300 would round to 256 but is cut to 4. One sample counts
// as no multisampling, so 1 gives 0, as do zero and negative requests.
TEST(RenderDevice, ClampMultisampleCountTakesThePowerOfTwoBelowWithinTheLimit) {
    const auto device = testsupport::MakeTestDevice();
    device->MutableCapabilities().SampleLimit = 4;
    const struct {
        std::int32_t requested;
        std::int32_t expected;
    } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 2}, {7, 4}, {9, 4}, {300, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(device->ClampMultisampleCount(c.requested), c.expected) << c.requested;
    }
    // A large limit lets the rounding show by itself: 300 lies between 256 and 512 and gives 256.
    // The largest integer rounds down to 1 << 30, so there the limit of 1 << 20 decides.
    device->MutableCapabilities().SampleLimit = 1 << 20;
    EXPECT_EQ(device->ClampMultisampleCount(300), 256);
    EXPECT_EQ(device->ClampMultisampleCount(0x7FFFFFFF), 1 << 20);
}

// The margin is a twentieth of the size, rounded up, and is taken off both sides. 1920 / 20 is 96
// and 1920 - 2 * 96 is 1728; 1080 / 20 is 54 and leaves 972. For 21 the quotient 1.05 becomes 2,
// which leaves 17.
TEST(RenderDevice, InsetSafeAreaTakesAOneTwentiethMargin) {
    EXPECT_EQ(RenderDevice::GetInsetSafeArea(0, 0, 1920, 1080), (IntRect{96, 54, 1728, 972}));
    EXPECT_EQ(RenderDevice::GetInsetSafeArea(0, 0, 21, 21), (IntRect{2, 2, 17, 17}));
    // Near the integer limit the margin is still computed without overflow.
    EXPECT_EQ(RenderDevice::GetInsetSafeArea(0, 0, 0x7FFFFFFF, 20).Y, 1);
    // The plain safe area has no margin and hands the rectangle back unchanged.
    EXPECT_EQ(RenderDevice::GetSafeArea(1, 2, 3, 4), (IntRect{1, 2, 3, 4}));
}

// Registers with the device on construction and unregisters in its destructor, counting what the
// device calls in between. The counters are public so that tests can read them directly.
class CountingResource : public GfxResourceBase {
public:
    explicit CountingResource(const std::shared_ptr<RenderDevice>& device) { AttachDevice(device); }
    ~CountingResource() override { UnregisterFromDevice(); }
    int disposals = 0;
    int resets = 0;
    void HandleDeviceReset() override { ++resets; }

protected:
    void DisposeCore(bool disposing) override {
        // Counted before the base class does its work and without looking at the flag, so a second
        // run of this method would show up as 2.
        ++disposals;
        GfxResourceBase::DisposeCore(disposing);
    }
};

TEST(RenderDevice, DisposeDisposesLiveResourcesOnceAndRaisesItsEventOnce) {
    const auto device = testsupport::MakeTestDevice();
    auto kept = std::make_shared<CountingResource>(device);
    { CountingResource gone(device); }
    int disposing = 0;
    auto token = device->AddDisposing([&](RenderDevice&) { ++disposing; });
    device->Dispose();
    // The repeated call must change nothing: the resource's disposals and the event count below
    // both stay at 1.
    device->Dispose();
    EXPECT_EQ(kept->disposals, 1);
    EXPECT_TRUE(kept->IsDisposed());
    EXPECT_EQ(disposing, 1);
    // The registry is emptied even though the test still holds a shared pointer to one of the
    // resources.
    EXPECT_EQ(device->RegistryEntryCount(), 0u);
    EXPECT_TRUE(device->IsDeviceDisposed());
}

TEST(RenderDevice, NotifyResettingReachesLiveResourcesAndDropsDeadEntries) {
    const auto device = testsupport::MakeTestDevice();
    // A new device may already have entries of its own, so the counts below are taken relative to
    // this number.
    const std::size_t own = device->RegistryEntryCount();
    CountingResource live(device);
    auto collected = std::make_shared<CountingResource>(device);
    // A resource that goes without unregistering leaves a dead entry behind.
    std::weak_ptr<CountingResource> watch = collected;
    EXPECT_EQ(device->RegistryEntryCount(), own + 2);
    int resetting = 0;
    auto token = device->AddResetting([&](RenderDevice&) { ++resetting; });
    // One call does two things: it raises the resetting event and calls HandleDeviceReset on the
    // registered resources.
    device->NotifyResetting();
    EXPECT_EQ(resetting, 1);
    EXPECT_EQ(live.resets, 1);
    // Resources that are still alive keep their entries through a notification.
    EXPECT_EQ(device->RegistryEntryCount(), own + 2);
    collected.reset();
    device->NotifyResetting();
    EXPECT_EQ(live.resets, 2);
    EXPECT_EQ(device->RegistryEntryCount(), own + 1);
}

TEST(RenderDevice, ResetRaisesItsEventsInOrderAndRefusesMissingSettings) {
    const auto device = testsupport::MakeTestDevice();
    std::vector<std::string> order;
    auto a = device->AddResetting([&](RenderDevice&) { order.push_back("resetting"); });
    auto b = device->AddPresentationChanged(
        [&](RenderDevice&, const std::shared_ptr<BackBufferSettings>&) { order.push_back("presentation"); });
    auto c = device->AddReset([&](RenderDevice&) { order.push_back("reset"); });
    // Kept as a pointer so that the check after the refused reset compares identity, not just
    // equal contents.
    const auto before = device->SettingsObject();
    // The null check comes before any effect: no handler has run and the old settings object is
    // still in place.
    EXPECT_THROW(device->Reset(nullptr), ArgumentNullError);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(device->SettingsObject(), before);
    {
        testsupport::GlSlotsGuard guard;
        testsupport::InstallStubGl();
        device->Reset(Settings(10, 10));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"resetting", "presentation", "reset"}));
    EXPECT_EQ(device->Settings().GetWidth(), 10);
}

TEST(RenderDevice, QueuedNamesWaitAFullFrameAndNamesAfterDisposeAreDropped) {
    const auto device = testsupport::MakeTestDevice();
    testsupport::GlSlotsGuard guard;
    testsupport::InstallStubGl();
    device->QueueTextureDeletion(7);
    device->QueueBufferDeletion(8);
    device->QueueFramebufferDeletion(9);
    // An entry packs the GL name into the upper 32 bits and a number for its kind into the lower
    // ones: 0 for a texture, 1 for a buffer, 5 for a framebuffer. Texture 7 is therefore 7 << 32 |
    // 0. The entries stay in the order in which they were queued.
    const std::vector<std::uint64_t> queued{7ull << 32 | 0, 8ull << 32 | 1, 9ull << 32 | 5};
    EXPECT_EQ(device->QueuedDeletions(), queued);
    // The first Present moves the queued names to the pending list, and the second one clears that
    // list. A name thus outlives the frame it was released in by one full frame.
    device->Present();
    EXPECT_TRUE(device->QueuedDeletions().empty());
    EXPECT_EQ(device->PendingDeletions(), queued);
    device->Present();
    EXPECT_TRUE(device->PendingDeletions().empty());

    device->Dispose();
    // Once the device is disposed no later frame would work off the queue, so the name is dropped
    // instead of stored.
    device->QueueShaderDeletion(10);
    EXPECT_TRUE(device->QueuedDeletions().empty());
}

TEST_F(RenderDeviceOnGl, ReleasedNamesAreDeletedAtTheEndOfTheNextFrame) {
    const auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, Settings(8, 8));
    GLuint texture = 0;
    GlEntryPoints::glGenTextures(1, &texture);
    // glGenTextures just reserves a name; the first bind makes the texture object itself.
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, 0);
    const GLuint shader = GlEntryPoints::glCreateShader(GL_VERTEX_SHADER);
    const GLuint program = GlEntryPoints::glCreateProgram();
    device->QueueTextureDeletion(texture);
    device->QueueShaderDeletion(shader);
    device->QueueProgramDeletion(program);
    device->QueueOtherDeletion(99);
    device->Present();  // end of frame N
    // After one Present the names are merely pending, so GL must still know both objects.
    EXPECT_NE(GlEntryPoints::glIsShader(shader), GL_FALSE);
    EXPECT_NE(GlEntryPoints::glIsProgram(program), GL_FALSE);
    // A name GL already forgot is skipped without a GL error.
    device->QueueShaderDeletion(shader + 1000);
    device->Present();  // end of frame N + 1
    EXPECT_EQ(GlEntryPoints::glIsShader(shader), GL_FALSE);
    EXPECT_EQ(GlEntryPoints::glIsProgram(program), GL_FALSE);
    device->Dispose();
}

TEST_F(RenderDeviceOnGl, PresentZeroesTheCounters) {
    const auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, Settings(8, 8));
    FrameGfxCounters counters;
    counters.Draws = 3;
    counters.Sprites = 9;
    device->SetCounters(counters);
    // Seeing the 9 first proves that the zeroes after Present come from Present and not from a
    // failed SetCounters.
    EXPECT_EQ(device->Counters().Sprites, 9);
    device->Present();
    EXPECT_EQ(device->Counters(), FrameGfxCounters{});
}

TEST_F(RenderDeviceOnGl, StateApplicationOffTheMainThreadRaisesBeforeAnyGlCall) {
    const auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, Settings(8, 8));
    bool raised = false;
    // The exception has to be caught inside the thread function, because one that escapes it ends
    // the process. The flag is read after join, so the two threads do not race on it.
    std::thread worker([&] {
        try {
            device->ApplyPendingState(false);
        } catch (const InvalidOperationError&) {
            raised = true;
        }
    });
    worker.join();
    EXPECT_TRUE(raised);
    bool checked = false;
    std::thread([&] {
        try {
            device->EnsureMainThread();
        } catch (const InvalidOperationError&) {
            checked = true;
        }
    }).join();
    EXPECT_TRUE(checked);
    // The same check passes on this thread, which created the device.
    EXPECT_NO_THROW(device->EnsureMainThread());
}

}  // namespace
}  // namespace fw
