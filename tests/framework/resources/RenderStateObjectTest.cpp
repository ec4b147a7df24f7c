/*
 * Checks the life cycle that four render state types share: an object starts free, freezes once
 * bound to a device, and ends when disposed, while presets can be neither changed nor bound. A
 * typed suite runs the same bodies for the four types through small adapter structs, which supply
 * one setter and its matching getter. The tests watch both ends of a binding, the state's own
 * answers and the device's registration count, so a half-finished bind or unbind shows up. Two
 * plain tests at the end pin the preset tables and the swapping of presets for bindable copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/TestDevice.h"
#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/PresetDuplicates.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSettings.h"

namespace fw {
namespace {

// One setter per kind, enough to see whether a change is taken or refused.
struct BlendKind {
    using State = BlendSettings;
    // No blend preset has 9 as its color destination factor (they hold 0, 5, 5 and 1), so reading
    // 9 back from a changed duplicate shows that the setter ran.
    static void Change(State& s) { s.SetColorDestFactor(9); }
    static std::int32_t Read(const State& s) { return s.GetColorDestFactor(); }
};
struct DepthStencilKind {
    using State = DepthStencilSettings;
    static void Change(State& s) { s.SetStencilRef(9); }
    static std::int32_t Read(const State& s) { return s.GetStencilRef(); }
};
struct RasterizerKind {
    using State = RasterizerSettings;
    static void Change(State& s) { s.SetFaceCulling(9); }
    static std::int32_t Read(const State& s) { return s.GetFaceCulling(); }
};
struct SamplerKind {
    using State = SamplerSettings;
    static void Change(State& s) { s.SetMipLevelLimit(9); }
    static std::int32_t Read(const State& s) { return s.GetMipLevelLimit(); }
};

// The framework builds a new fixture for each test and type, so registrations do not carry over
// and the tests can compare the counts with plain 0 and 1.
template <typename Kind>
class RenderStateObject : public ::testing::Test {
protected:
    using State = typename Kind::State;
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();
    std::shared_ptr<RenderDevice> otherDevice_ = testsupport::MakeTestDevice();
};

using Kinds = ::testing::Types<BlendKind, DepthStencilKind, RasterizerKind, SamplerKind>;
// Typed cases are registered under names such as RenderStateObject/0, which is why the plain TEST
// further down can use the bare suite name without clashing with this fixture.
TYPED_TEST_SUITE(RenderStateObject, Kinds);

TYPED_TEST(RenderStateObject, FreeObjectChangesUntilBound) {
    auto state = std::make_shared<typename TestFixture::State>();
    EXPECT_FALSE(state->IsBound());
    TypeParam::Change(*state);
    EXPECT_EQ(TypeParam::Read(*state), 9);

    state->AttachDevice(this->device_);
    EXPECT_TRUE(state->IsBound());
    EXPECT_TRUE(this->device_->IsRegistered(*state));
    // Change writes the 9 that is already held, so the refusal depends on the binding alone and
    // makes no exception for a write that would alter nothing.
    EXPECT_THROW(TypeParam::Change(*state), InvalidOperationError);
    EXPECT_EQ(TypeParam::Read(*state), 9);
}

TYPED_TEST(RenderStateObject, BindingTwiceToOneDeviceIsAllowedButNeverMoves) {
    auto state = std::make_shared<typename TestFixture::State>();
    state->AttachDevice(this->device_);
    // Binding again to the same device is accepted without effect: the count stays at 1 because no
    // second registration is made.
    EXPECT_NO_THROW(state->AttachDevice(this->device_));
    EXPECT_EQ(this->device_->RegisteredResourceCount(), 1u);

    // A refused move must leave both sides alone: the state still names its first device and the
    // second device has gained no entry.
    EXPECT_THROW(state->AttachDevice(this->otherDevice_), InvalidOperationError);
    EXPECT_EQ(state->GetDevice(), this->device_);
    EXPECT_EQ(this->otherDevice_->RegisteredResourceCount(), 0u);
    // The state is already bound here, yet null gives the argument error and not the one for a
    // bound object, so the argument check has to come first.
    EXPECT_THROW(state->AttachDevice(nullptr), ArgumentNullError);
}

TYPED_TEST(RenderStateObject, StaysBoundWhenItsDeviceIsGone) {
    auto state = std::make_shared<typename TestFixture::State>();
    {
        // The inner block drops the test's only handle to this device. The state must still count
        // as bound afterwards, so the check cannot rest on the device being alive; otherwise an
        // orphaned state would become changeable and could move to another device.
        auto shortLived = testsupport::MakeTestDevice();
        state->AttachDevice(shortLived);
    }
    EXPECT_THROW(TypeParam::Change(*state), InvalidOperationError);
    EXPECT_THROW(state->AttachDevice(this->device_), InvalidOperationError);
}

TYPED_TEST(RenderStateObject, PresetsRefuseChangesAndBinding) {
    for (const auto& preset : TestFixture::State::Presets()) {
        // Presets hold different values, so the old one is read first. The refused setter would
        // have stored 9, and the later comparison shows that it threw before writing to an object
        // that other users share.
        const std::int32_t before = TypeParam::Read(*preset);
        EXPECT_TRUE(preset->IsPreset());
        EXPECT_FALSE(preset->GetName().empty());
        EXPECT_THROW(TypeParam::Change(*preset), InvalidOperationError) << preset->GetName();
        EXPECT_THROW(preset->AttachDevice(this->device_), InvalidOperationError) << preset->GetName();
        EXPECT_EQ(TypeParam::Read(*preset), before);
        EXPECT_EQ(preset->GetDevice(), nullptr);
    }
    // Checked after the loop, so it covers the refused binds of all presets together: none may
    // leave an entry behind on the device.
    EXPECT_EQ(this->device_->RegisteredResourceCount(), 0u);
}

TYPED_TEST(RenderStateObject, DuplicateOfAPresetIsFreeWithItsNameAndValues) {
    for (const auto& preset : TestFixture::State::Presets()) {
        const auto copy = preset->Duplicate();
        // This compares pointers, not contents: the copy must be a separate object even though its
        // name and values match the preset's.
        EXPECT_NE(copy, preset);
        EXPECT_FALSE(copy->IsPreset());
        EXPECT_FALSE(copy->IsBound());
        EXPECT_EQ(copy->GetName(), preset->GetName());
        EXPECT_EQ(TypeParam::Read(*copy), TypeParam::Read(*preset));
        TypeParam::Change(*copy);
        EXPECT_EQ(TypeParam::Read(*copy), 9);
        copy->AttachDevice(this->device_);
        EXPECT_TRUE(copy->IsBound());
    }
}

TYPED_TEST(RenderStateObject, DuplicateOfABoundObjectIsFree) {
    auto state = std::make_shared<typename TestFixture::State>();
    TypeParam::Change(*state);
    state->AttachDevice(this->device_);
    // Duplicating carries over the values but not the binding. This is the way to get a changeable
    // object from a frozen one, and the copy may even go to a different device than its source.
    const auto copy = state->Duplicate();
    EXPECT_FALSE(copy->IsBound());
    EXPECT_EQ(copy->GetDevice(), nullptr);
    EXPECT_EQ(TypeParam::Read(*copy), 9);
    EXPECT_NO_THROW(TypeParam::Change(*copy));
    EXPECT_NO_THROW(copy->AttachDevice(this->otherDevice_));
}

TYPED_TEST(RenderStateObject, DisposeUnregistersAndEndsTheObject) {
    auto state = std::make_shared<typename TestFixture::State>();
    state->AttachDevice(this->device_);
    state->Dispose();
    EXPECT_EQ(this->device_->RegisteredResourceCount(), 0u);
    // A disposed state no longer reports itself as bound, but it does not become free again:
    // changes and binding now fail with the disposed error. The last count shows that the refused
    // bind registered nothing.
    EXPECT_FALSE(state->IsBound());
    EXPECT_THROW(TypeParam::Change(*state), ObjectDisposedError);
    EXPECT_THROW(state->AttachDevice(this->device_), ObjectDisposedError);
    EXPECT_EQ(this->device_->RegisteredResourceCount(), 0u);
}

TEST(RenderStateObject, PresetsFollowTheirTables) {
    const auto blend = BlendSettings::Presets();
    ASSERT_EQ(blend.size(), 4u);
    EXPECT_EQ(blend[0], BlendSettings::PresetAdd());
    EXPECT_EQ(blend[3], BlendSettings::PresetReplace());
    // Rows follow preset order and hold source and destination factor. The same pair serves color
    // and alpha, so row 1 expects source 0 and destination 5 for both.
    const std::int32_t blendFactors[4][2] = {{4, 0}, {0, 5}, {4, 5}, {0, 1}};
    for (std::size_t i = 0; i < blend.size(); ++i) {
        EXPECT_EQ(blend[i]->GetColorSourceFactor(), blendFactors[i][0]);
        EXPECT_EQ(blend[i]->GetAlphaSourceFactor(), blendFactors[i][0]);
        EXPECT_EQ(blend[i]->GetColorDestFactor(), blendFactors[i][1]);
        EXPECT_EQ(blend[i]->GetAlphaDestFactor(), blendFactors[i][1]);
        EXPECT_EQ(blend[i]->GetColorEquation(), 0);
        EXPECT_EQ(blend[i]->GetWriteMask(), 15);
    }

    const auto depth = DepthStencilSettings::Presets();
    ASSERT_EQ(depth.size(), 3u);
    EXPECT_EQ(depth[1], DepthStencilSettings::PresetReadOnly());
    // Columns are depth test and depth write. Row 1, the read-only preset, tests against depth but
    // does not write it.
    const bool depthFlags[3][2] = {{true, true}, {true, false}, {false, false}};
    for (std::size_t i = 0; i < depth.size(); ++i) {
        EXPECT_EQ(depth[i]->GetDepthTest(), depthFlags[i][0]);
        EXPECT_EQ(depth[i]->GetDepthWrite(), depthFlags[i][1]);
        EXPECT_EQ(depth[i]->GetDepthCompare(), 3);
        EXPECT_FALSE(depth[i]->GetStencilTest());
    }

    const auto rasterizer = RasterizerSettings::Presets();
    ASSERT_EQ(rasterizer.size(), 3u);
    EXPECT_EQ(rasterizer[1], RasterizerSettings::PresetCullCcw());
    const std::int32_t cullModes[3] = {1, 2, 0};
    for (std::size_t i = 0; i < rasterizer.size(); ++i) {
        EXPECT_EQ(rasterizer[i]->GetFaceCulling(), cullModes[i]);
        EXPECT_EQ(rasterizer[i]->GetPolygonFill(), 0);
        EXPECT_TRUE(rasterizer[i]->GetDepthClip());
    }

    const auto samplers = SamplerSettings::Presets();
    ASSERT_EQ(samplers.size(), 6u);
    EXPECT_EQ(samplers[2], SamplerSettings::PresetLinearEdge());
    EXPECT_EQ(samplers[5], SamplerSettings::PresetNearestRepeat());
    // Columns are the filter and one wrap mode shared by U, V and W. Row 2, PresetLinearEdge, is
    // filter 0 with wrap 1; row 5, PresetNearestRepeat, is filter 1 with wrap 0.
    const std::int32_t samplerValues[6][2] = {{2, 1}, {2, 0}, {0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (std::size_t i = 0; i < samplers.size(); ++i) {
        EXPECT_EQ(samplers[i]->GetFiltering(), samplerValues[i][0]);
        EXPECT_EQ(samplers[i]->GetWrapU(), samplerValues[i][1]);
        EXPECT_EQ(samplers[i]->GetWrapV(), samplerValues[i][1]);
        EXPECT_EQ(samplers[i]->GetWrapW(), samplerValues[i][1]);
        EXPECT_EQ(samplers[i]->GetAnisotropyLimit(), 4);
    }
}

TEST(PresetDuplicates, SwapsPresetsForFreeCopiesAndPassesOthersThrough) {
    const PresetDuplicates<RasterizerSettings> duplicates(RasterizerSettings::Presets());
    ASSERT_EQ(duplicates.Copies().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& preset = RasterizerSettings::Presets()[i];
        const auto& chosen = duplicates.Substitute(preset);
        // Substitute must hand out the stored copy at the preset's own position, not a new
        // duplicate per call, so that users of one set share one bindable object.
        EXPECT_EQ(chosen, duplicates.Copies()[i]);
        EXPECT_NE(chosen, preset);
        EXPECT_FALSE(chosen->IsPreset());
        EXPECT_EQ(chosen->GetFaceCulling(), preset->GetFaceCulling());
    }
    const auto own = std::make_shared<RasterizerSettings>();
    // An object that is not a preset comes back as the same pointer, so the caller's own object is
    // the one that gets used and bound.
    EXPECT_EQ(duplicates.Substitute(own), own);

    // Binding what was chosen binds the copy; the shared preset stays unbound.
    const auto device = testsupport::MakeTestDevice();
    // PresetNoCull is entry 2 of the preset table, so the copy bound here is the one checked as
    // Copies()[2].
    duplicates.Substitute(RasterizerSettings::PresetNoCull())->AttachDevice(device);
    EXPECT_FALSE(RasterizerSettings::PresetNoCull()->IsBound());
    EXPECT_TRUE(duplicates.Copies()[2]->IsBound());
}

}  // namespace
}  // namespace fw
