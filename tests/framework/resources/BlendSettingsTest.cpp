/*
 * Checks which GL calls a blend state makes when applied and what the device remembers afterwards.
 * ApplyToGl compares the state with the device's last applied record and sends the groups that
 * differ, in the order blend switch, equations, factors, colour mask; with force set it sends them
 * regardless. The recorder turns GL calls into text, and taking them empties it, so each check
 * sees only the calls since the previous one. Other tests cover rejected codes, the lock on bound
 * and preset states, and duplication.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/TestDevice.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using Calls = std::vector<std::string>;

// Formats expected values with the recorder's own functions, so the comparison does not depend on
// how it spells enums or calls.
std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Call(const std::string& name, const Calls& arguments) { return GlCallRecorder::Call(name, arguments); }

// The argument order is that of glBlendFuncSeparate: colour source, colour destination, alpha
// source, alpha destination.
std::string BlendFunc(GLenum cs, GLenum cd, GLenum as, GLenum ad) {
    return Call("glBlendFuncSeparate", {E(cs), E(cd), E(as), E(ad)});
}

// The fixture has the same name as the class under test and hides it inside this namespace, so the
// tested class must be written with its fw qualifier throughout.
class BlendSettings : public ::testing::Test {
protected:
    testsupport::DeviceFacade device_;
    GlCallRecorder gl_;

    // A state as the device would hold it: bound.
    std::shared_ptr<fw::BlendSettings> Bound(std::shared_ptr<fw::BlendSettings> state) {
        // Attaching locks the state against further changes, so setters have to run before this.
        state->AttachDevice(device_.Device());
        return state;
    }
    // Uses the same pair for colour and alpha. The codes are the framework's, not GL's: the
    // expected calls show 0 as GL_ONE, 1 as GL_ZERO, 4 as GL_SRC_ALPHA and 5 as
    // GL_ONE_MINUS_SRC_ALPHA.
    std::shared_ptr<fw::BlendSettings> Factors(std::int32_t source, std::int32_t destination) {
        auto state = std::make_shared<fw::BlendSettings>();
        state->SetColorSourceFactor(source);
        state->SetAlphaSourceFactor(source);
        state->SetColorDestFactor(destination);
        state->SetAlphaDestFactor(destination);
        return state;
    }
};

TEST_F(BlendSettings, ForceSendsEveryGroupInOrder) {
    fw::BlendSettings::PresetReplace()->ApplyToGl(device_, true);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDisable", {E(GL_BLEND)}),
                                 Call("glBlendEquationSeparate", {E(GL_FUNC_ADD), E(GL_FUNC_ADD)}),
                                 BlendFunc(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO),
                                 Call("glColorMask", {"true", "true", "true", "true"})}));
    // The record already matched; force sends regardless.
    fw::BlendSettings::PresetReplace()->ApplyToGl(device_, true);
    EXPECT_EQ(gl_.Take().size(), 4u);
}

// A fresh device record already matches the default equations and mask, so the first apply sends
// just the switch and the factors. Applying an equal state again sends nothing.
TEST_F(BlendSettings, SendsOnlyWhatDiffersFromTheLastApplied) {
    fw::BlendSettings::PresetPremultiplied()->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glEnable", {E(GL_BLEND)}),
                                 BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA)}));
    fw::BlendSettings::PresetPremultiplied()->ApplyToGl(device_, false);
    EXPECT_TRUE(gl_.Take().empty());

    fw::BlendSettings::PresetReplace()->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDisable", {E(GL_BLEND)}), BlendFunc(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO)}));
    fw::BlendSettings::PresetReplace()->ApplyToGl(device_, false);
    EXPECT_TRUE(gl_.Take().empty());
    EXPECT_FALSE(device_.GetLastBlendEnabled());
}

// Source one with destination zero counts as not blending, even with another equation. The
// equation is still sent so that GL and the record stay in step. Only the colour part changed, but
// the GL call takes both parts, so the alpha equation goes along.
TEST_F(BlendSettings, EquationsDoNotSwitchBlendingOnButAreStillSent) {
    auto subtract = Factors(0, 1);
    subtract->SetColorEquation(1);
    subtract->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glBlendEquationSeparate", {E(GL_FUNC_SUBTRACT), E(GL_FUNC_ADD)})}));
    EXPECT_FALSE(device_.GetLastBlendEnabled());
}

TEST_F(BlendSettings, OnlyTheWriteMaskChangedSendsOnlyColorMask) {
    auto masked = std::make_shared<fw::BlendSettings>();
    // Bit 0 is red, bit 1 green, bit 2 blue and bit 3 alpha, so 0b0101 lets red and blue through.
    masked->SetWriteMask(0b0101);
    masked->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glColorMask", {"true", "false", "true", "false"})}));
    EXPECT_EQ(device_.GetLastAppliedBlend().GetWriteMask(), 0b0101);

    // Only target 0's mask reaches GL.
    auto other = std::make_shared<fw::BlendSettings>();
    other->SetWriteMask(0b0101);
    other->SetWriteMask2(0);
    other->ApplyToGl(device_, false);
    EXPECT_TRUE(gl_.Take().empty());
}

// A shared GL call affects all draw buffers, so the record must hold target 0's values for the
// other targets too. If it kept their old values, a later per-target apply would compare against
// something GL no longer has.
TEST_F(BlendSettings, SharedBlendingRecordsTargetZeroForEveryTarget) {
    auto shared = Factors(4, 5);
    shared->SetAlphaEquation(4);
    shared->ApplyToGl(device_, false);
    gl_.Clear();
    const fw::BlendSettings& last = device_.GetLastAppliedBlend();
    for (std::int32_t i = 0; i < fw::BlendSettings::TargetCount; ++i) {
        EXPECT_EQ(last.GetTarget(i).GetColorSourceFactor(), 4) << i;
        EXPECT_EQ(last.GetTarget(i).GetAlphaDestFactor(), 5) << i;
        EXPECT_EQ(last.GetTarget(i).GetAlphaEquation(), 4) << i;
    }

    // A per-target state is then compared target by target against those records: only target 2
    // differs.
    auto perTarget = Factors(4, 5);
    perTarget->SetAlphaEquation(4);
    perTarget->SetPerTargetBlend(true);
    perTarget->GetTarget(2).SetColorDestFactor(0);
    // Targets 1 to 3 are filled in by hand to equal the records left by the shared state, with the
    // colour destination of target 2 as the single difference.
    for (std::int32_t i = 1; i < fw::BlendSettings::TargetCount; ++i) {
        perTarget->GetTarget(i).SetColorSourceFactor(4);
        perTarget->GetTarget(i).SetAlphaSourceFactor(4);
        perTarget->GetTarget(i).SetAlphaDestFactor(5);
        perTarget->GetTarget(i).SetAlphaEquation(4);
        if (i != 2) {
            perTarget->GetTarget(i).SetColorDestFactor(5);
        }
    }
    perTarget->ApplyToGl(device_, false);
    // Blending is already on and the equations and mask match, so one indexed call is enough. It
    // carries all four factors of target 2, with destination code 0 arriving as GL_ONE.
    EXPECT_EQ(gl_.Take(), (Calls{Call("glBlendFuncSeparatei", {"2", E(GL_SRC_ALPHA), E(GL_ONE), E(GL_SRC_ALPHA),
                                                                E(GL_ONE_MINUS_SRC_ALPHA)})}));
}

TEST_F(BlendSettings, PerTargetSendsEquationsThenFactorsTargetByTarget) {
    auto perTarget = std::make_shared<fw::BlendSettings>();
    perTarget->SetPerTargetBlend(true);
    perTarget->GetTarget(1).SetColorEquation(3);
    perTarget->GetTarget(1).SetColorSourceFactor(4);
    perTarget->ApplyToGl(device_, true);
    const Calls calls = gl_.Take();
    // One blend switch, an equation and a factor call for each of four targets, and one colour
    // mask. Target n therefore sits at indexes 1 + 2n and 2 + 2n, which puts target 1 at 3 and 4
    // and the mask at 9.
    ASSERT_EQ(calls.size(), 1u + 8u + 1u);
    EXPECT_EQ(calls[0], Call("glDisable", {E(GL_BLEND)}));  // target 0 decides, and it does not blend
    EXPECT_EQ(calls[1], Call("glBlendEquationSeparatei", {"0", E(GL_FUNC_ADD), E(GL_FUNC_ADD)}));
    EXPECT_EQ(calls[2], Call("glBlendFuncSeparatei", {"0", E(GL_ONE), E(GL_ZERO), E(GL_ONE), E(GL_ZERO)}));
    EXPECT_EQ(calls[3], Call("glBlendEquationSeparatei", {"1", E(GL_MIN), E(GL_FUNC_ADD)}));
    EXPECT_EQ(calls[4], Call("glBlendFuncSeparatei", {"1", E(GL_SRC_ALPHA), E(GL_ZERO), E(GL_ONE), E(GL_ZERO)}));
    EXPECT_EQ(calls[9], Call("glColorMask", {"true", "true", "true", "true"}));
    // The record keeps the targets apart here, unlike after a shared apply.
    EXPECT_EQ(device_.GetLastAppliedBlend().GetTarget(1).GetColorEquation(), 3);
    EXPECT_EQ(device_.GetLastAppliedBlend().GetTarget(0).GetColorEquation(), 0);
}

// Codes just outside the valid range, 5 above and -1 below, are rejected during the apply, not in
// the setter. The switch has already been sent and recorded by then, while the equation and the
// factors after it keep their old records, so the record still describes what GL received.
TEST_F(BlendSettings, BadEquationFailsAfterBlendSwitchWithoutRecordingIt) {
    for (const std::int32_t code : {5, -1}) {
        // Needs a new device for each code: on a reused one blending would already be recorded as
        // on, and the second pass would send no glEnable.
        testsupport::DeviceFacade device;
        auto state = Factors(4, 5);
        state->SetColorEquation(code);
        EXPECT_THROW(state->ApplyToGl(device, false), ArgumentError) << code;
        EXPECT_EQ(gl_.Take(), (Calls{Call("glEnable", {E(GL_BLEND)})})) << code;
        EXPECT_TRUE(device.GetLastBlendEnabled());
        EXPECT_EQ(device.GetLastAppliedBlend().GetColorEquation(), 0);
        EXPECT_EQ(device.GetLastAppliedBlend().GetColorSourceFactor(), 0);
    }
}

// The equations match the record and send nothing, so the failure comes right after the switch.
// The factor record stays at its old value.
TEST_F(BlendSettings, BadFactorIsOutOfRange) {
    auto state = Factors(13, 5);
    EXPECT_THROW(state->ApplyToGl(device_, false), ArgumentOutOfRangeError);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glEnable", {E(GL_BLEND)})}));
    EXPECT_EQ(device_.GetLastAppliedBlend().GetColorSourceFactor(), 0);
}

// Being bound blocks changes to the state, not its use.
TEST_F(BlendSettings, BoundStateAppliesLikeAFreeOne) {
    const auto state = Bound(Factors(4, 0));
    EXPECT_NO_THROW(state->ApplyToGl(device_, false));
    EXPECT_EQ(gl_.Take(), (Calls{Call("glEnable", {E(GL_BLEND)}), BlendFunc(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE)}));
}

TEST_F(BlendSettings, TargetRecordsAreGuardedByTheirOwner) {
    auto state = std::make_shared<fw::BlendSettings>();
    // The reference is taken before the device is attached, so the later refusal shows that the
    // record consults its owner at the time of each write. The refused write leaves the mask at 3.
    RenderTargetBlendSettings& target = state->GetTarget(3);
    target.SetWriteMask(3);
    EXPECT_EQ(state->GetWriteMask3(), 3);
    state->AttachDevice(testsupport::MakeTestDevice());
    EXPECT_THROW(target.SetWriteMask(1), InvalidOperationError);
    EXPECT_EQ(state->GetWriteMask3(), 3);
    // Presets refuse changes without any attach call in this test.
    EXPECT_THROW(fw::BlendSettings::PresetAdd()->GetTarget(0).SetColorEquation(2), InvalidOperationError);
}

TEST_F(BlendSettings, TargetIndexOutsideZeroToThreeIsRefused) {
    fw::BlendSettings state;
    EXPECT_THROW(state.GetTarget(-1), IndexOutOfRangeError);
    EXPECT_THROW(state.GetTarget(4), IndexOutOfRangeError);
    EXPECT_NO_THROW(state.GetTarget(3));
}

TEST_F(BlendSettings, DefaultsAndDuplicateOwnsItsRecords) {
    const fw::BlendSettings fresh;
    EXPECT_EQ(fresh.GetConstantColor(), PackedColor::White);
    EXPECT_EQ(fresh.GetSampleMask(), 0x7FFFFFFF);
    EXPECT_FALSE(fresh.GetPerTargetBlend());
    EXPECT_EQ(fresh.GetWriteMask1(), 15);

    // A duplicate of a locked preset can be changed, and it has its own target records. If these
    // were shared, the writes to the copy would show up when the preset is read again.
    const auto copy = fw::BlendSettings::PresetPremultiplied()->Duplicate();
    EXPECT_EQ(copy->GetColorSourceFactor(), 0);
    EXPECT_EQ(copy->GetAlphaDestFactor(), 5);
    copy->SetColorSourceFactor(4);
    copy->GetTarget(1).SetAlphaEquation(2);
    EXPECT_EQ(fw::BlendSettings::PresetPremultiplied()->GetColorSourceFactor(), 0);
    EXPECT_EQ(fw::BlendSettings::PresetPremultiplied()->GetTarget(1).GetAlphaEquation(), 0);

    // Uses values that differ from the defaults, so a field left out of the duplication would show
    // its default and fail.
    auto source = std::make_shared<fw::BlendSettings>();
    source->SetConstantColor(PackedColor::FromRgbaBytes(1, 2, 3, 4));
    source->SetSampleMask(7);
    source->SetPerTargetBlend(true);
    source->SetWriteMask3(2);
    const auto second = source->Duplicate();
    EXPECT_EQ(second->GetConstantColor(), PackedColor::FromRgbaBytes(1, 2, 3, 4));
    EXPECT_EQ(second->GetSampleMask(), 7);
    EXPECT_TRUE(second->GetPerTargetBlend());
    EXPECT_EQ(second->GetWriteMask3(), 2);
}

}  // namespace
