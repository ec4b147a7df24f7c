/*
 * Checks how a device turns the states set on it into GL calls, using a spy that logs those calls.
 * Most setters only record a value, and ApplyPendingState sends what differs from the last
 * application; its argument says whether a draw follows, which requires both shaders. The viewport
 * is an exception and goes out at once. A clear applies states of its own and must afterwards
 * leave the caller's states, blend factor and scissor as they were. Refused settings must change
 * nothing and send nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/RasterizerSettings.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tools/writers/TestShaders.h"

namespace fw {
namespace {

using Calls = std::vector<std::string>;

// A real device drawing into an offscreen framebuffer that stands in for the game view's.
class RenderDeviceState : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Make(480, 270, false);
    }
    void TearDown() override {
        // The spy goes first, so it does not record the calls made while the device is disposed.
        spy_.reset();
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    // Replaces the device, its target and the spy, and may be called again within a test. Shaders
    // belong to the device they were made on, so UseShaders has to run after it.
    void Make(std::int32_t width, std::int32_t height, bool pixelCentreOffset) {
        spy_.reset();
        if (device_) {
            device_->Dispose();
        }
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(width);
        settings->SetHeight(height);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(width, height);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, pixelCentreOffset, settings);
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        // Created last, so that the log starts empty of set-up calls.
        spy_ = std::make_unique<testsupport::GlSpy>();
    }

    // Keeps the shaders in fields so that a test can set the very same object again or read its
    // hash key.
    void UseShaders() {
        vertex_ = testsupport::MakeVertexShader(device_);
        pixel_ = testsupport::MakePixelShader(device_);
        device_->SetVertexShader(vertex_);
        device_->SetPixelShader(pixel_);
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::unique_ptr<testsupport::GlSpy> spy_;
    std::shared_ptr<GpuShader> vertex_;
    std::shared_ptr<GpuShader> pixel_;
};

TEST_F(RenderDeviceState, ScissorIsFlippedAgainstTheBackBufferHeight) {
    device_->SetScissor(IntRect{10, 20, 100, 50});
    device_->ApplyPendingState(false);
    // GL counts rows from the bottom, so the lower edge is 270 - 20 - 50 = 200.
    EXPECT_EQ(spy_->Count("glScissor(10, 200, 100, 50)"), 1u);
    spy_->Clear();
    device_->ApplyPendingState(false);
    // The rectangle was already sent and has not changed.
    EXPECT_EQ(spy_->Count("glScissor"), 0u);
}

TEST_F(RenderDeviceState, ViewportIsSentAtOnceFlippedWithItsDepthRange) {
    device_->SetViewport(ViewportValue(5, 10, 100, 60, 0.25f, 0.75f));
    // The flip gives 270 - 10 - 60 = 200. No ApplyPendingState call is needed for this.
    EXPECT_EQ(spy_->Take(), (Calls{"glViewport(5, 200, 100, 60)", "glDepthRangef"}));
    EXPECT_TRUE(device_->IsVertexShaderDirty());
}

TEST_F(RenderDeviceState, PositionFixupCarriesThePixelCentreShift) {
    Make(480, 270, true);
    UseShaders();
    device_->ApplyPendingState(true);
    // The first two values are the scale and the last two the shift. A pixel is 2 / 480 wide in
    // clip space, so 0.984375 / 480 is just under half a pixel. The vertical shift has the
    // opposite sign because clip space points up.
    const std::array<float, 4> expected{1.0f, 1.0f, 0.984375f / 480.0f, -0.984375f / 270.0f};
    EXPECT_EQ(RenderDevice::PositionFixup(), expected);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 1u);
}

TEST_F(RenderDeviceState, PositionFixupWithoutTheShiftIsOnlyTheScale) {
    UseShaders();
    device_->ApplyPendingState(true);
    EXPECT_EQ(RenderDevice::PositionFixup(), (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));
}

TEST_F(RenderDeviceState, AnUnchangedSecondDrawSendsNoStateCalls) {
    UseShaders();
    auto buffer = std::make_shared<UniformBlock>(device_, 32, std::vector<std::int32_t>{},
                                                 std::vector<std::int32_t>{}, "ps_uniforms");
    device_->SetConstantBuffer(1, 0, buffer);
    device_->SetScissor(IntRect{1, 1, 8, 8});
    device_->SetBlendState(BlendSettings::PresetStraightAlpha());
    device_->ApplyPendingState(true);
    // Take returns the log and empties it, so the later comparison sees the second application
    // alone.
    const Calls first = spy_->Take();
    EXPECT_EQ(std::count(first.begin(), first.end(), "glUseProgram"), 1);
    EXPECT_EQ(device_->Counters().VertexShaderSwitches, 1);
    EXPECT_EQ(device_->Counters().PixelShaderSwitches, 1);

    device_->ApplyPendingState(true);
    EXPECT_EQ(spy_->Take(), Calls{});
    // The counter follows real switches, not applications.
    EXPECT_EQ(device_->Counters().VertexShaderSwitches, 1);
}

TEST_F(RenderDeviceState, DrawingWithoutBothShadersRaisesBeforeAnyGlCall) {
    device_->SetScissor(IntRect{1, 1, 8, 8});
    // The shader check comes before the pending scissor is sent. Sending first would leave the
    // state half applied when the error is raised.
    EXPECT_THROW(device_->ApplyPendingState(true), InvalidOperationError);
    device_->SetVertexShader(testsupport::MakeVertexShader(device_));
    EXPECT_THROW(device_->ApplyPendingState(true), InvalidOperationError);
    EXPECT_EQ(spy_->Take(), Calls{});
    // The pending scissor is still pending.
    device_->ApplyPendingState(false);
    // The flip gives 270 - 1 - 8 = 261.
    EXPECT_EQ(spy_->Count("glScissor(1, 261, 8, 8)"), 1u);
}

TEST_F(RenderDeviceState, SettingAnotherVertexShaderEmptiesItsConstantBuffersOnly) {
    UseShaders();
    auto buffer = std::make_shared<UniformBlock>(device_, 16, std::vector<std::int32_t>{},
                                                 std::vector<std::int32_t>{}, "vs_uniforms");
    // The same block goes into slot 2 of both stages, so whatever differs later comes from the
    // stage: 0 is the vertex shader's, 1 the pixel shader's.
    device_->SetConstantBuffer(0, 2, buffer);
    device_->SetConstantBuffer(1, 2, buffer);
    // Setting the shader that is already set is no change and keeps its buffers. Only another
    // shader object, as below, empties them.
    device_->SetVertexShader(vertex_);
    EXPECT_EQ(device_->GetConstantBuffers(0).Get(2), buffer);
    device_->SetVertexShader(testsupport::MakeVertexShader(device_));
    EXPECT_EQ(device_->GetConstantBuffers(0).Get(2), nullptr);
    EXPECT_EQ(device_->GetConstantBuffers(1).Get(2), buffer);
}

TEST_F(RenderDeviceState, PresetBlendStatesApplyTheDevicesOwnCopy) {
    // Flushes the initial states, so that the next log holds nothing but the blend change.
    device_->ApplyPendingState(false);
    spy_->Clear();
    const auto& preset = BlendSettings::PresetAdd();
    device_->SetBlendState(preset);
    EXPECT_EQ(device_->GetBlendState(), preset);
    // The device hands back the preset it was given, but the preset itself is never attached to
    // it.
    EXPECT_EQ(preset->GetDevice(), nullptr);
    device_->ApplyPendingState(false);
    EXPECT_EQ(spy_->Take(), (Calls{"glEnable", "glBlendFuncSeparate"}));
    device_->SetBlendState(preset);
    device_->ApplyPendingState(false);
    EXPECT_EQ(spy_->Take(), Calls{});
}

TEST_F(RenderDeviceState, RefusedStatesLeaveTheDeviceAsItWas) {
    auto perTarget = std::make_shared<BlendSettings>();
    perTarget->SetPerTargetBlend(true);
    // The colour differs from the white blend factor, so a factor taken over before the refusal
    // would show.
    perTarget->SetConstantColor(PackedColor(0x11223344u));
    // Switched off by hand, so the refusal does not depend on what the driver offers.
    device_->MutableCapabilities().PerTargetBlend = false;
    const auto blendBefore = device_->GetBlendState();
    EXPECT_THROW(device_->SetBlendState(perTarget), NotSupportedError);
    EXPECT_EQ(device_->GetBlendState(), blendBefore);
    EXPECT_EQ(device_->GetBlendFactor(), PackedColor::White);
    // A refused state must not be left bound to the device.
    EXPECT_FALSE(perTarget->IsBound());

    auto unclipped = std::make_shared<RasterizerSettings>();
    unclipped->SetDepthClip(false);
    device_->MutableCapabilities().DepthClamp = false;
    const auto rasterizerBefore = device_->GetRasterizerState();
    EXPECT_THROW(device_->SetRasterizerState(unclipped), InvalidOperationError);
    EXPECT_EQ(device_->GetRasterizerState(), rasterizerBefore);

    EXPECT_THROW(device_->SetBlendState(nullptr), ArgumentNullError);
    EXPECT_THROW(device_->SetDepthStencilState(nullptr), ArgumentNullError);
    EXPECT_THROW(device_->SetRasterizerState(nullptr), ArgumentNullError);
}

TEST_F(RenderDeviceState, AttributeArraysChangeOnlyWhatDiffers) {
    const bool both[] = {true, true};
    const bool first[] = {true, false};
    device_->SetAttributeArrays(both);
    EXPECT_EQ(spy_->Take(), (Calls{"glEnableVertexAttribArray(0)", "glEnableVertexAttribArray(1)"}));
    device_->SetAttributeArrays(first);
    // Array 0 is enabled in both masks, so only array 1 is touched.
    EXPECT_EQ(spy_->Take(), (Calls{"glDisableVertexAttribArray(1)"}));
    // The record is read through the class and not through a device, so it can outlast this one.
    // The test therefore switches array 0 off again at the end.
    EXPECT_EQ(RenderDevice::EnabledAttributeArrays(), (std::vector<std::int32_t>{0}));
    const bool none[] = {false};
    device_->SetAttributeArrays(none);
}

TEST_F(RenderDeviceState, ShaderStateKeyKeepsBothShadersApart) {
    EXPECT_THROW(device_->GetShaderStateKey(), InvalidOperationError);
    UseShaders();
    // The hash is cut to 32 unsigned bits before it is widened. A negative hash would otherwise
    // extend its sign through the upper half of the key.
    const auto vs = static_cast<std::uint32_t>(vertex_->GetHashKey());
    const auto ps = static_cast<std::uint32_t>(pixel_->GetHashKey());
    EXPECT_EQ(device_->GetShaderStateKey(), static_cast<std::uint64_t>(vs) << 32 | ps);
    device_->SetPixelShader(nullptr);
    // With no pixel shader, the vertex shader's hash stands in the lower half, unshifted.
    EXPECT_EQ(device_->GetShaderStateKey(), vs);
}

TEST_F(RenderDeviceState, ClearFillsTheBackBufferAndSendsARepeatedColourOnce) {
    device_->Clear(PackedColor(0xFF204080u));
    EXPECT_EQ(framebuffer_->ReadPixel(3, 3), 0xFF204080u);
    EXPECT_EQ(spy_->Count("glClearColor"), 1u);
    // The mask 0x4500 joins colour (0x4000), stencil (0x0400) and depth (0x0100).
    EXPECT_EQ(spy_->Count("glClear(0x4500)"), 1u);
    device_->Clear(PackedColor(0xFF204080u));
    // Still 1 in a running count: the second clear reuses the colour GL already holds.
    EXPECT_EQ(spy_->Count("glClearColor"), 1u);
    EXPECT_EQ(device_->Counters().Clears, 2);
}

TEST_F(RenderDeviceState, ClearSendsOnlyTheBuffersItsOptionsName) {
    // Option 1 names the colour buffer alone, so the depth 0.25 and the stencil 3 must not be
    // sent.
    device_->Clear(1, PackedColor(0xFF0000FFu), 0.25f, 3);
    const Calls colourOnly = spy_->Take();
    EXPECT_EQ(std::count(colourOnly.begin(), colourOnly.end(), "glClear(0x4000)"), 1);
    EXPECT_EQ(std::count(colourOnly.begin(), colourOnly.end(), "glClearStencil"), 0);
    EXPECT_EQ(std::count(colourOnly.begin(), colourOnly.end(), "glClearDepthf(0.25)"), 0);
    device_->Clear(0, PackedColor(0xFF0000FFu), 0.25f, 3);
    // Option 0 still sends glClear, but with an empty mask, so the pixel keeps the red of the
    // clear before.
    EXPECT_EQ(spy_->Count("glClear(0x0000)"), 1u);
    EXPECT_EQ(framebuffer_->ReadPixel(0, 0), 0xFF0000FFu);
}

TEST_F(RenderDeviceState, ClearTakesTheViewportsMaximumDepth) {
    device_->SetViewport(ViewportValue(0, 0, 480, 270, 0.0f, 0.5f));
    device_->Clear(PackedColor(0u));
    // The short form of Clear takes no depth argument, so the value sent comes from the viewport's
    // range of 0 to 0.5.
    EXPECT_EQ(spy_->Count("glClearDepthf(0.5)"), 1u);
}

TEST_F(RenderDeviceState, ClearLeavesTheCallersStatesAndBlendFactorAsTheyWere) {
    auto blend = std::make_shared<BlendSettings>();
    blend->SetConstantColor(PackedColor(0x10203040u));
    auto depth = std::make_shared<DepthStencilSettings>();
    device_->SetBlendState(blend);
    device_->SetDepthStencilState(depth);
    // Set after the blend state, so it differs from that state's own constant colour. Putting back
    // the state alone after the clear would bring back 0x10203040.
    device_->SetBlendFactor(PackedColor(0x55667788u));
    device_->SetScissor(IntRect{4, 4, 10, 10});
    device_->Clear(PackedColor(0xFFFFFFFFu));
    EXPECT_EQ(device_->GetBlendState(), blend);
    EXPECT_EQ(device_->GetDepthStencilState(), depth);
    EXPECT_EQ(device_->GetBlendFactor(), PackedColor(0x55667788u));
    EXPECT_EQ(device_->GetScissor(), (IntRect{4, 4, 10, 10}));
    // The clear covered the whole viewport, not the caller's scissor.
    EXPECT_EQ(framebuffer_->ReadPixel(470, 260), 0xFFFFFFFFu);
}

TEST_F(RenderDeviceState, AClearLeavesShadersAndTexturesPending) {
    UseShaders();
    device_->Clear(PackedColor(0xFF000000u));
    // A clear needs no shaders of the caller's, so it neither links nor selects a program, and
    // both stay dirty for the next draw.
    EXPECT_EQ(spy_->Count("glUseProgram"), 0u);
    EXPECT_EQ(spy_->Count("glLinkProgram"), 0u);
    EXPECT_TRUE(device_->IsVertexShaderDirty());
    EXPECT_TRUE(device_->IsPixelShaderDirty());
    device_->ApplyPendingState(true);
    EXPECT_FALSE(device_->IsVertexShaderDirty());
}

TEST_F(RenderDeviceState, ClearOnAnIncompleteFramebufferClearsNothingButCounts) {
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    spy_->Clear();
    device_->Clear(PackedColor(0xFF00FF00u));
    // The open bracket keeps glClearColor and glClearDepthf out of the count.
    EXPECT_EQ(spy_->Count("glClear("), 0u);
    EXPECT_EQ(device_->Counters().Clears, 1);
}

}  // namespace
}  // namespace fw
