/*
 * Tests the device's set of sampler slots, where each slot keeps both the object that was assigned
 * and the one really applied. They differ for presets, which cannot be bound: the set applies its
 * own bound copy instead. Applying visits the textures in the device's slots, and where a
 * texture's last applied sampler is not the slot's current one, it selects the unit, sends the
 * parameters and records the sampler on the texture. A texture therefore has to be in place before
 * an apply has anything to send.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/SamplerSlotSet.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/StubTexture.h"
#include "tests/support/TestDevice.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using testsupport::StubTexture;
using Calls = std::vector<std::string>;

std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Unit(std::uint32_t slot) { return GlCallRecorder::Call("glActiveTexture", {E(GL_TEXTURE0 + slot)}); }
std::string Param(GLenum target, GLenum name, GLint value) {
    return GlCallRecorder::Call("glTexParameteri", {E(target), E(name), std::to_string(value)});
}

class SamplerSlotSet : public ::testing::Test {
protected:
    // Slots 0 to 3 are valid with this device, so 4 and -1 are the nearest indices that must be
    // refused.
    testsupport::DeviceFacade device_{4};
    GlCallRecorder gl_;

    // Puts a texture in the device's pixel-stage slot and binds it, as the device does before the
    // samplers are applied.
    std::shared_ptr<StubTexture> TextureIn(std::int32_t slot, std::int32_t levels = 1,
                                           GLenum target = GL_TEXTURE_2D) {
        auto texture = StubTexture::Make(device_.Device(), 10 + slot, target, levels);
        device_.GetTextures().SetTexture(slot, texture);
        device_.GetTextures().Apply(device_);
        // Binding the texture may record GL calls of its own; dropping them leaves only what the
        // sampler set sends.
        gl_.Clear();
        return texture;
    }
};

TEST_F(SamplerSlotSet, StartsWithItsOwnCopyOfLinearRepeat) {
    fw::SamplerSlotSet& set = device_.Samplers();
    const auto& copy = set.GetApplied(0);
    for (std::int32_t i = 0; i < set.GetSlotCount(); ++i) {
        EXPECT_EQ(set.Get(i), SamplerSettings::PresetLinearRepeat()) << i;
        // All slots start with one shared copy, not one copy per slot.
        EXPECT_EQ(set.GetApplied(i), copy) << i;
    }
    EXPECT_NE(copy, SamplerSettings::PresetLinearRepeat());
    EXPECT_EQ(copy->GetDevice(), device_.Device());
    EXPECT_FALSE(SamplerSettings::PresetLinearRepeat()->IsBound());
}

TEST_F(SamplerSlotSet, AssigningAPresetAppliesTheSetsCopy) {
    fw::SamplerSlotSet& set = device_.Samplers();
    set.Set(0, SamplerSettings::PresetLinearEdge());
    EXPECT_EQ(set.Get(0), SamplerSettings::PresetLinearEdge());
    const auto& applied = set.GetApplied(0);
    EXPECT_NE(applied, SamplerSettings::PresetLinearEdge());
    // Wrap mode 1 comes from the preset, so the copy has the preset's values as well as a binding
    // of its own.
    EXPECT_EQ(applied->GetWrapU(), 1);
    EXPECT_TRUE(applied->IsBound());
    EXPECT_FALSE(SamplerSettings::PresetLinearEdge()->IsBound());
    // Another slot given the same preset shares the same copy.
    set.Set(1, SamplerSettings::PresetLinearEdge());
    EXPECT_EQ(set.GetApplied(1), applied);
}

TEST_F(SamplerSlotSet, AssigningAnObjectBindsIt) {
    fw::SamplerSlotSet& set = device_.Samplers();
    const auto own = std::make_shared<SamplerSettings>();
    // The count is taken after the device is set up because the set's own copy is already
    // registered. Only the difference says anything about this assignment.
    const std::size_t before = device_.Device()->RegisteredResourceCount();
    set.Set(2, own);
    // Assigning the same object twice must be accepted and must not register it a second time.
    set.Set(2, own);
    EXPECT_EQ(set.Get(2), own);
    EXPECT_EQ(set.GetApplied(2), own);
    EXPECT_TRUE(own->IsBound());
    EXPECT_EQ(device_.Device()->RegisteredResourceCount(), before + 1);
}

TEST_F(SamplerSlotSet, RefusedAssignmentsLeaveTheSlotAsItWas) {
    fw::SamplerSlotSet& set = device_.Samplers();
    const auto original = std::make_shared<SamplerSettings>();
    set.Set(0, original);

    const auto elsewhere = std::make_shared<SamplerSettings>();
    elsewhere->AttachDevice(testsupport::MakeTestDevice());
    // The set has to bind the new sampler before it stores anything. If it stored first, this
    // failure would leave the slot pointing at a sampler that belongs to another device.
    EXPECT_THROW(set.Set(0, elsewhere), InvalidOperationError);
    EXPECT_EQ(set.Get(0), original);
    EXPECT_EQ(set.GetApplied(0), original);

    const auto disposed = std::make_shared<SamplerSettings>();
    disposed->Dispose();
    EXPECT_THROW(set.Set(0, disposed), ObjectDisposedError);
    EXPECT_EQ(set.Get(0), original);

    EXPECT_THROW(set.Set(0, nullptr), ArgumentNullError);
    EXPECT_THROW(set.Set(4, original), IndexOutOfRangeError);
    EXPECT_THROW(set.Set(-1, original), IndexOutOfRangeError);
    EXPECT_THROW(set.Get(4), IndexOutOfRangeError);
    EXPECT_EQ(set.Get(0), original);
}

TEST_F(SamplerSlotSet, AppliesOnlyWhenTheTexturesSamplerChanges) {
    const auto texture = TextureIn(1);
    fw::SamplerSlotSet& set = device_.Samplers();
    set.Set(1, SamplerSettings::PresetNearestEdge());
    set.ApplyToGl(device_);
    // The unit is selected first because glTexParameteri acts on the texture bound to the active
    // unit. The texture has a single level, so the minify filter is GL_NEAREST without a mip
    // variant.
    EXPECT_EQ(gl_.Take(), (Calls{Unit(1), Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)}));
    // The record holds the applied copy, not the preset. Comparing it with the preset would never
    // match, and the parameters would be sent again for each draw.
    EXPECT_EQ(texture->GetLastAppliedSampler(), set.GetApplied(1));

    // Drawn again with the same sampler: nothing.
    set.ApplyToGl(device_);
    EXPECT_TRUE(gl_.Take().empty());

    // A new texture in the slot has no record yet.
    const auto next = TextureIn(1);
    set.ApplyToGl(device_);
    // One unit selection and four parameters. The record lives on the texture, so the same slot
    // with the same sampler still needs a full send for a new texture.
    EXPECT_EQ(gl_.Take().size(), 5u);
    EXPECT_EQ(next->GetLastAppliedSampler(), set.GetApplied(1));
}

TEST_F(SamplerSlotSet, MipmappedTexturesGetTheMipFilterOnTheirTarget) {
    TextureIn(3, 4, GL_TEXTURE_CUBE_MAP);
    device_.Samplers().ApplyToGl(device_);
    const Calls calls = gl_.Take();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], Unit(3));
    // The slot still has its default sampler, whose filter is 0; four levels turn that into the
    // mip variant. The target comes from the texture, not from the slot.
    EXPECT_EQ(calls[1], Param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR));
}

TEST_F(SamplerSlotSet, AFailedApplyIsNotRecordedSoTheNextDrawRetries) {
    const auto texture = TextureIn(0);
    const auto broken = std::make_shared<SamplerSettings>();
    // Neither the setter nor the slot assignment checks the wrap mode, so the error first appears
    // when the sampler is applied.
    broken->SetWrapV(3);
    device_.Samplers().Set(0, broken);
    EXPECT_THROW(device_.Samplers().ApplyToGl(device_), ArgumentError);
    EXPECT_EQ(texture->GetLastAppliedSampler(), nullptr);
    // Emptying the recorder makes sure that the calls found at the end come from the second
    // attempt. If the failed sampler had been recorded, that attempt would skip the texture and
    // send nothing.
    gl_.Clear();
    EXPECT_THROW(device_.Samplers().ApplyToGl(device_), ArgumentError);
    EXPECT_FALSE(gl_.Take().empty());
}

TEST_F(SamplerSlotSet, ClearRestoresLinearRepeat) {
    fw::SamplerSlotSet& set = device_.Samplers();
    // Taken by value, so it keeps naming the original copy after slot 0 is reassigned. Clear must
    // bring back that same object, not make another duplicate.
    const auto copy = set.GetApplied(0);
    set.Set(0, SamplerSettings::PresetAnisoEdge());
    set.Clear();
    EXPECT_EQ(set.Get(0), SamplerSettings::PresetLinearRepeat());
    EXPECT_EQ(set.GetApplied(0), copy);
}

}  // namespace
