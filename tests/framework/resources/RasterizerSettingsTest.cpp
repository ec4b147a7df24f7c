/*
 * Tests which GL calls a rasterizer state sends when applied to a device, and what the device
 * remembers afterwards. Each test sets up the device's render target count, depth format or
 * capabilities, applies a state and compares the recorded calls, as text, with an expected list.
 * Culling goes out on each apply, while the scissor, depth offset and depth clamp groups are
 * compared with the last applied values and sent on a difference or when forced. The tests with
 * errors show that a group is remembered only once it has been sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/resources/RasterizerSettings.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using Calls = std::vector<std::string>;

// These three shortcuts use the recorder's own formatting, so expected and recorded calls match
// character for character.
std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string F(float value) { return GlCallRecorder::Float(value); }
std::string Call(const std::string& name, const Calls& arguments) { return GlCallRecorder::Call(name, arguments); }

constexpr GLenum kDepthClamp = 0x864F;
const std::string kCullOn = Call("glEnable", {E(GL_CULL_FACE)});
const std::string kCullBack = Call("glCullFace", {E(GL_BACK)});

// The fixture has the same name as the class under test, which is why the tests write
// fw::RasterizerSettings: inside them the bare name means the fixture.
class RasterizerSettings : public ::testing::Test {
protected:
    testsupport::DeviceFacade device_;
    // Declared after device_, so the recorder is created later and destroyed earlier than the
    // device.
    GlCallRecorder gl_;

    // Leaves all other settings at their defaults: cull mode 2, depth clip on and scissor test
    // off.
    static std::shared_ptr<fw::RasterizerSettings> Biased(float bias, float slope) {
        auto state = std::make_shared<fw::RasterizerSettings>();
        state->SetDepthOffset(bias);
        state->SetSlopeOffset(slope);
        return state;
    }
};

TEST_F(RasterizerSettings, FrontFaceFollowsCullModeAndRenderTarget) {
    struct Case {
        std::int32_t cullMode;
        std::int32_t renderTargets;
        GLenum frontFace;
    };
    // Culling stays on GL_BACK and the winding changes instead. Mode 1 gives GL_CCW without render
    // targets and GL_CW with one or more; the other modes listed, even 5 and -3, give the
    // opposite. The number of targets does not matter beyond zero or not.
    const Case cases[] = {
        {1, 0, GL_CCW}, {1, 1, GL_CW}, {1, 3, GL_CW}, {2, 0, GL_CW}, {2, 1, GL_CCW}, {5, 0, GL_CW}, {-3, 2, GL_CCW},
    };
    for (const Case& c : cases) {
        device_.SetRenderTargetCount(c.renderTargets);
        auto state = std::make_shared<fw::RasterizerSettings>();
        state->SetFaceCulling(c.cullMode);
        state->ApplyToGl(device_, false);
        EXPECT_EQ(gl_.Take(), (Calls{kCullOn, kCullBack, Call("glFrontFace", {E(c.frontFace)})}))
            << "cull " << c.cullMode << ", targets " << c.renderTargets;
    }
    fw::RasterizerSettings::PresetNoCull()->ApplyToGl(device_, false);
    // Without culling the front face has no effect, so neither it nor the cull side is sent.
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDisable", {E(GL_CULL_FACE)})}));
}

TEST_F(RasterizerSettings, CullingIsSentEveryTimeAndNothingElseRepeats) {
    const auto state = Biased(0.5f, 0.0f);
    state->SetScissorTest(true);
    state->ApplyToGl(device_, false);
    // Three calls for culling, one to enable the scissor test, and two for the offset: enabling it
    // and setting its values.
    EXPECT_EQ(gl_.Take().size(), 3u + 1u + 2u);
    state->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{kCullOn, kCullBack, Call("glFrontFace", {E(GL_CW)})}));
    // A render target bound meanwhile flips the front face on the next apply.
    device_.SetRenderTargetCount(1);
    state->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{kCullOn, kCullBack, Call("glFrontFace", {E(GL_CCW)})}));
}

TEST_F(RasterizerSettings, ForceSendsEveryGroupInOrder) {
    // Without this capability the last expected call, the one for depth clamp, would not be sent.
    device_.Capabilities().DepthClamp = true;
    fw::RasterizerSettings::PresetCullCcw()->ApplyToGl(device_, true);
    // All these settings equal the defaults, so only force brings out the disabling calls. The
    // dither call is also specific to a forced apply.
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDisable", {E(GL_DITHER)}), kCullOn, kCullBack,
                                 Call("glFrontFace", {E(GL_CW)}), Call("glDisable", {E(GL_SCISSOR_TEST)}),
                                 Call("glDisable", {E(GL_POLYGON_OFFSET_FILL)}), Call("glDisable", {E(kDepthClamp)})}));
}

TEST_F(RasterizerSettings, DepthBiasIsScaledByTheActiveDepthFormat) {
    struct Case {
        std::int32_t depthFormat;
        float bias;
        float slope;
        float units;
    };
    // The bias is multiplied by 32768 for format 1 and by 8388608 for formats 2 and 3, so -0.25
    // with format 1 gives -8192. Format 0 gives 0 units, yet the offset is still enabled because
    // the bias itself is not zero.
    const Case cases[] = {
        {1, 1.0f, 0.0f, 32768.0f}, {2, 1.0f, 0.0f, 8388608.0f}, {3, 1.0f, 0.0f, 8388608.0f},
        {0, 1.0f, 0.0f, 0.0f},     {2, 0.0f, 2.0f, 0.0f},       {1, -0.25f, 1.5f, -8192.0f},
        // Formed in double and rounded once: 0.1f x 2^23 is not 838860.8 exactly.
        {2, 0.1f, 0.0f, static_cast<float>(static_cast<double>(0.1f) * 8388608.0)},
    };
    for (const Case& c : cases) {
        // Each case needs its own device: a shared one would remember the previous offset and
        // could leave out calls expected below.
        testsupport::DeviceFacade device;
        device.SetActiveDepthFormat(c.depthFormat);
        Biased(c.bias, c.slope)->ApplyToGl(device, false);
        const Calls calls = gl_.Take();
        ASSERT_EQ(calls.size(), 5u);
        // Entries 0 to 2 are the culling calls, so the offset calls start at 3.
        EXPECT_EQ(calls[3], Call("glEnable", {E(GL_POLYGON_OFFSET_FILL)}));
        EXPECT_EQ(calls[4], Call("glPolygonOffset", {F(c.slope), F(c.units)})) << "format " << c.depthFormat;
        // The device remembers the bias as given, not the scaled units.
        EXPECT_EQ(device.GetLastAppliedRasterizer().GetDepthOffset(), c.bias);
        EXPECT_EQ(device.GetLastAppliedRasterizer().GetSlopeOffset(), c.slope);
    }
}

TEST_F(RasterizerSettings, BiasBeyondTheFloatRangeBecomesInfinite) {
    device_.SetActiveDepthFormat(2);
    Biased(std::numeric_limits<float>::max(), 0.0f)->ApplyToGl(device_, false);
    // The largest float times 8388608 is about 2.85e45, which fits a double but not the float
    // handed to GL.
    EXPECT_EQ(gl_.Take().back(), Call("glPolygonOffset", {F(0.0f), F(std::numeric_limits<float>::infinity())}));
}

TEST_F(RasterizerSettings, ReturningToZeroBiasDisablesTheOffset) {
    Biased(0.5f, 0.0f)->ApplyToGl(device_, false);
    // Drops the calls of the first apply, which was needed only to make the device remember a
    // bias.
    gl_.Clear();
    Biased(0.0f, 0.0f)->ApplyToGl(device_, false);
    // The disabling call is the last one, so no glPolygonOffset follows it.
    EXPECT_EQ(gl_.Take().back(), Call("glDisable", {E(GL_POLYGON_OFFSET_FILL)}));
    EXPECT_EQ(device_.GetLastAppliedRasterizer().GetDepthOffset(), 0.0f);
    // Negative zero equals zero: nothing to send.
    Biased(-0.0f, 0.0f)->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take().size(), 3u);
}

TEST_F(RasterizerSettings, UnsupportedFillModeFailsAfterCulling) {
    auto state = Biased(0.5f, 1.0f);
    state->SetScissorTest(true);
    state->SetPolygonFill(1);
    // The failure comes after culling is sent but before the scissor and offset groups, which are
    // neither sent nor remembered, so a later valid apply still sees them as different.
    EXPECT_THROW(state->ApplyToGl(device_, false), NotImplementedError);
    EXPECT_EQ(gl_.Take(), (Calls{kCullOn, kCullBack, Call("glFrontFace", {E(GL_CW)})}));
    const fw::RasterizerSettings& last = device_.GetLastAppliedRasterizer();
    EXPECT_FALSE(last.GetScissorTest());
    EXPECT_EQ(last.GetDepthOffset(), 0.0f);
    EXPECT_EQ(last.GetSlopeOffset(), 0.0f);
}

TEST_F(RasterizerSettings, UnknownDepthFormatFailsBeforeThePolygonOffset) {
    device_.SetActiveDepthFormat(4);
    auto state = Biased(1.0f, 0.0f);
    state->SetScissorTest(true);
    EXPECT_THROW(state->ApplyToGl(device_, false), ArgumentOutOfRangeError);
    // Scissor comes before the offset and has already gone out. The depth format is looked up
    // before the offset is enabled, so no half-finished offset reaches GL.
    EXPECT_EQ(gl_.Take().back(), Call("glEnable", {E(GL_SCISSOR_TEST)}));
    EXPECT_TRUE(device_.GetLastAppliedRasterizer().GetScissorTest());
    EXPECT_EQ(device_.GetLastAppliedRasterizer().GetDepthOffset(), 0.0f);
    // Without a bias the format is never asked for.
    EXPECT_NO_THROW(Biased(0.0f, 0.0f)->ApplyToGl(device_, true));
}

TEST_F(RasterizerSettings, DepthClipNeedsTheClampCapability) {
    auto unclipped = std::make_shared<fw::RasterizerSettings>();
    unclipped->SetDepthClip(false);
    // Even a forced apply sends nothing for depth clamp without the capability.
    unclipped->ApplyToGl(device_, true);
    for (const std::string& call : gl_.Take()) {
        EXPECT_EQ(call.find(E(kDepthClamp)), std::string::npos) << call;
    }
    // The remembered value stays on because nothing was sent. This is what lets the unforced apply
    // below find a difference once the capability appears.
    EXPECT_TRUE(device_.GetLastAppliedRasterizer().GetDepthClip());

    device_.Capabilities().DepthClamp = true;
    unclipped->ApplyToGl(device_, false);
    // The senses are opposite: clipping off means clamping on.
    EXPECT_EQ(gl_.Take().back(), Call("glEnable", {E(kDepthClamp)}));
    EXPECT_FALSE(device_.GetLastAppliedRasterizer().GetDepthClip());
}

TEST_F(RasterizerSettings, DefaultsAndDuplicate) {
    auto state = std::make_shared<fw::RasterizerSettings>();
    EXPECT_EQ(state->GetFaceCulling(), 2);
    EXPECT_TRUE(state->GetMultisampling());
    EXPECT_TRUE(state->GetDepthClip());
    EXPECT_FALSE(state->GetScissorTest());
    // Both values are moved off their defaults, so a copy that merely started from a new state
    // would be noticed.
    state->SetMultisampling(false);
    state->SetSlopeOffset(3.0f);
    const auto copy = state->Duplicate();
    EXPECT_FALSE(copy->GetMultisampling());
    EXPECT_EQ(copy->GetSlopeOffset(), 3.0f);
}

}  // namespace
