/*
 * Checks which GL calls a depth-stencil state sends when it is applied to a device, and in which
 * order. An unforced apply is compared with the state the device last had applied and sends just
 * the groups that differ; a forced one sends them all. Most tests therefore apply a starting
 * state, clear the recorder, apply a second state and compare the full list of recorded calls. The
 * last two cover the code-to-GL tables, the default values and duplication.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/gl/GlApi.h"
#include "framework/resources/DepthStencilSettings.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using Calls = std::vector<std::string>;

// Expected calls are built with the recorder's own formatting, so the comparison does not depend
// on how it spells enums or arguments.
std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Call(const std::string& name, const Calls& arguments) { return GlCallRecorder::Call(name, arguments); }
// Default of both the read and the write mask, in the recorder's spelling.
const std::string kFullMask = E(0x7FFFFFFF);

// The fixture has the same name as the class under test and hides it inside the tests, which is
// why that class is always written with its fw:: prefix.
class DepthStencilSettings : public ::testing::Test {
protected:
    testsupport::DeviceFacade device_;
    GlCallRecorder gl_;

    // Returns a new state on every call, with defaults apart from the two switches, so a test can
    // change one value and know that nothing else differs from the state applied before.
    std::shared_ptr<fw::DepthStencilSettings> TwoSided() {
        auto state = std::make_shared<fw::DepthStencilSettings>();
        state->SetStencilTest(true);
        state->SetTwoSidedStencil(true);
        return state;
    }
};

TEST_F(DepthStencilSettings, ForceSendsEveryStepInItsOrder) {
    // A forced apply skips no step: even with the stencil test disabled, the stencil function,
    // operations and mask are still sent.
    fw::DepthStencilSettings::PresetReadWrite()->ApplyToGl(device_, true);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glEnable", {E(GL_DEPTH_TEST)}), Call("glDepthFunc", {E(GL_LEQUAL)}),
                                 Call("glDepthMask", {"true"}), Call("glDisable", {E(GL_STENCIL_TEST)}),
                                 Call("glStencilFunc", {E(GL_ALWAYS), "0", kFullMask}),
                                 Call("glStencilOp", {E(GL_KEEP), E(GL_KEEP), E(GL_KEEP)}),
                                 Call("glStencilMask", {kFullMask})}));
}

TEST_F(DepthStencilSettings, ForceOnATwoSidedStateSendsBothFacesInOrder) {
    auto state = TwoSided();
    state->SetStencilRef(5);
    state->SetFrontStencilCompare(4);
    state->SetBackStencilCompare(7);
    // GL takes the operations in the order stencil fail, depth fail, pass. The front fail
    // operation thus appears first after the face, and the back pass operation last.
    state->SetFrontFailOp(2);
    state->SetBackPassOp(3);
    state->ApplyToGl(device_, true);
    const Calls calls = gl_.Take();
    // Depth test, depth function, depth mask and stencil test take the first four places. Two
    // function calls, two operation calls and a single mask shared by both faces make nine.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[4], Call("glStencilFuncSeparate", {E(GL_FRONT), E(GL_EQUAL), "5", kFullMask}));
    EXPECT_EQ(calls[5], Call("glStencilFuncSeparate", {E(GL_BACK), E(GL_NOTEQUAL), "5", kFullMask}));
    EXPECT_EQ(calls[6], Call("glStencilOpSeparate", {E(GL_FRONT), E(GL_REPLACE), E(GL_KEEP), E(GL_KEEP)}));
    EXPECT_EQ(calls[7], Call("glStencilOpSeparate", {E(GL_BACK), E(GL_KEEP), E(GL_KEEP), E(GL_INCR_WRAP)}));
    EXPECT_EQ(calls[8], Call("glStencilMask", {kFullMask}));
}

TEST_F(DepthStencilSettings, SwitchingPresetsSendsOnlyTheDifference) {
    fw::DepthStencilSettings::PresetReadWrite()->ApplyToGl(device_, true);
    // Dropping the calls of the forced apply leaves the device's last applied state as it is, and
    // that state is the baseline for what follows.
    gl_.Clear();
    fw::DepthStencilSettings::PresetReadOnly()->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDepthMask", {"false"})}));
    // The device now holds exactly this state, so a repeated apply has nothing to send.
    fw::DepthStencilSettings::PresetReadOnly()->ApplyToGl(device_, false);
    EXPECT_TRUE(gl_.Take().empty());
    fw::DepthStencilSettings::PresetIgnore()->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glDisable", {E(GL_DEPTH_TEST)})}));
}

TEST_F(DepthStencilSettings, GoingTwoSidedSendsAllFourSeparateCalls) {
    auto oneSided = std::make_shared<fw::DepthStencilSettings>();
    oneSided->SetStencilTest(true);
    oneSided->ApplyToGl(device_, false);
    gl_.Clear();

    // Every stencil value equals the one applied before, but the change of mode alone resends
    // functions and operations for both faces. The write mask has no per-face form here and is not
    // repeated.
    TwoSided()->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glStencilFuncSeparate", {E(GL_FRONT), E(GL_ALWAYS), "0", kFullMask}),
                                 Call("glStencilFuncSeparate", {E(GL_BACK), E(GL_ALWAYS), "0", kFullMask}),
                                 Call("glStencilOpSeparate", {E(GL_FRONT), E(GL_KEEP), E(GL_KEEP), E(GL_KEEP)}),
                                 Call("glStencilOpSeparate", {E(GL_BACK), E(GL_KEEP), E(GL_KEEP), E(GL_KEEP)})}));
    EXPECT_TRUE(device_.GetLastAppliedDepthStencil().GetTwoSidedStencil());

    // And back to one-sided: the plain calls again, though every value matches.
    oneSided->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glStencilFunc", {E(GL_ALWAYS), "0", kFullMask}),
                                 Call("glStencilOp", {E(GL_KEEP), E(GL_KEEP), E(GL_KEEP)})}));
    EXPECT_FALSE(device_.GetLastAppliedDepthStencil().GetTwoSidedStencil());
}

TEST_F(DepthStencilSettings, ANewReferenceReachesBothFaces) {
    TwoSided()->ApplyToGl(device_, false);
    gl_.Clear();
    auto state = TwoSided();
    state->SetStencilRef(3);
    state->ApplyToGl(device_, false);
    // The reference is an argument of the stencil function call, so a new one resends that call
    // for both faces with unchanged compare and mask. The operations stay out.
    EXPECT_EQ(gl_.Take(), (Calls{Call("glStencilFuncSeparate", {E(GL_FRONT), E(GL_ALWAYS), "3", kFullMask}),
                                 Call("glStencilFuncSeparate", {E(GL_BACK), E(GL_ALWAYS), "3", kFullMask})}));
}

TEST_F(DepthStencilSettings, ABackOperationChangeSendsOnlyTheBackOperations) {
    TwoSided()->ApplyToGl(device_, false);
    gl_.Clear();
    auto state = TwoSided();
    state->SetBackPassOp(7);
    state->ApplyToGl(device_, false);
    // Front and back operations are compared separately. GL takes all three operations of a face
    // in one call, so the two unchanged ones go along as GL_KEEP.
    EXPECT_EQ(gl_.Take(), (Calls{Call("glStencilOpSeparate", {E(GL_BACK), E(GL_KEEP), E(GL_KEEP), E(GL_INVERT)})}));
    EXPECT_EQ(device_.GetLastAppliedDepthStencil().GetBackPassOp(), 7);
}

TEST_F(DepthStencilSettings, OneSidedStepsSendOnlyChangedGroups) {
    // The stencil test stays off in this state, yet changed operations and masks are sent all the
    // same. Depth settings and the stencil function match the device's starting state and are left
    // out.
    auto state = std::make_shared<fw::DepthStencilSettings>();
    state->SetFrontDepthFailOp(6);
    state->SetStencilWriteMask(0xFF);
    state->ApplyToGl(device_, false);
    EXPECT_EQ(gl_.Take(), (Calls{Call("glStencilOp", {E(GL_KEEP), E(GL_DECR), E(GL_KEEP)}),
                                 Call("glStencilMask", {E(0xFF)})}));
}

TEST_F(DepthStencilSettings, CodesOutsideTheTablesFallBack) {
    struct Case {
        std::int32_t code;
        std::uint32_t compare;
        std::uint32_t operation;
    };
    // The same code means different things in the two tables: 3 is GL_LEQUAL as a compare and
    // GL_INCR_WRAP as an operation. Codes outside 0 to 7 give GL_ALWAYS and GL_KEEP, the same
    // results as code 0, down to INT32_MIN.
    const Case cases[] = {
        {0, GL_ALWAYS, GL_KEEP},      {1, GL_NEVER, GL_ZERO},         {2, GL_LESS, GL_REPLACE},
        {3, GL_LEQUAL, GL_INCR_WRAP}, {4, GL_EQUAL, GL_DECR_WRAP},    {5, GL_GEQUAL, GL_INCR},
        {6, GL_GREATER, GL_DECR},     {7, GL_NOTEQUAL, GL_INVERT},    {8, GL_ALWAYS, GL_KEEP},
        {9, GL_ALWAYS, GL_KEEP},      {-1, GL_ALWAYS, GL_KEEP},       {INT32_MIN, GL_ALWAYS, GL_KEEP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::DepthStencilSettings::ToGlCompare(c.code), c.compare) << c.code;
        EXPECT_EQ(fw::DepthStencilSettings::ToGlStencilOp(c.code), c.operation) << c.code;
    }
}

TEST_F(DepthStencilSettings, DefaultsAndDuplicate) {
    auto state = std::make_shared<fw::DepthStencilSettings>();
    EXPECT_TRUE(state->GetDepthTest());
    EXPECT_TRUE(state->GetDepthWrite());
    // Code 3 is GL_LEQUAL in the compare table.
    EXPECT_EQ(state->GetDepthCompare(), 3);
    EXPECT_FALSE(state->GetStencilTest());
    EXPECT_EQ(state->GetStencilReadMask(), 0x7FFFFFFF);
    EXPECT_EQ(state->GetStencilWriteMask(), 0x7FFFFFFF);
    EXPECT_FALSE(state->GetTwoSidedStencil());

    // These values all differ from the defaults, so a field that Duplicate left out would show up
    // as a mismatch below.
    state->SetBackDepthFailOp(5);
    state->SetBackFailOp(4);
    state->SetBackStencilCompare(6);
    state->SetFrontPassOp(1);
    state->SetStencilReadMask(0x0F);
    state->SetName("mask");
    const auto copy = state->Duplicate();
    EXPECT_EQ(copy->GetBackDepthFailOp(), 5);
    EXPECT_EQ(copy->GetBackFailOp(), 4);
    EXPECT_EQ(copy->GetBackStencilCompare(), 6);
    EXPECT_EQ(copy->GetFrontPassOp(), 1);
    EXPECT_EQ(copy->GetStencilReadMask(), 0x0F);
    EXPECT_EQ(copy->GetName(), "mask");
}

}  // namespace
