#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/GlApi.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/StubTexture.h"

namespace fw {
namespace {

using testsupport::GlCallRecorder;
using testsupport::StubTexture;
using Calls = std::vector<std::string>;

std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Unit(std::uint32_t slot) { return GlCallRecorder::Call("glActiveTexture", {E(GL_TEXTURE0 + slot)}); }
std::string Bind(GLenum target, std::uint32_t name) {
    return GlCallRecorder::Call("glBindTexture", {E(target), std::to_string(name)});
}

class TextureSlotSetApply : public ::testing::Test {
protected:
    testsupport::DeviceFacade device_{40};
    GlCallRecorder gl_;

    std::shared_ptr<StubTexture> Texture2D(std::int32_t name) {
        return StubTexture::Make(device_.Device(), name, GL_TEXTURE_2D);
    }
    std::shared_ptr<StubTexture> Cube(std::int32_t name) {
        return StubTexture::Make(device_.Device(), name, GL_TEXTURE_CUBE_MAP);
    }
    // A set whose first apply is behind it.
    TextureSlotSet& Settled(TextureSlotSet& set) {
        set.Apply(device_);
        gl_.Clear();
        return set;
    }
};

TEST_F(TextureSlotSetApply, FirstApplyVisitsEveryUnitAndBindsNothing) {
    TextureSlotSet set(device_, 8, false);
    set.Apply(device_);
    Calls expected;
    for (std::uint32_t i = 0; i < 8; ++i) {
        expected.push_back(Unit(i));
    }
    EXPECT_EQ(gl_.Take(), expected);
    set.Apply(device_);
    EXPECT_TRUE(gl_.Take().empty());
    EXPECT_EQ(device_.TextureBinds(), 0);
}

TEST_F(TextureSlotSetApply, SettingTheSameTextureTwiceBindsOnce) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    const auto texture = Texture2D(5);
    set.SetTexture(0, texture);
    set.SetTexture(0, texture);
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(0), Bind(GL_TEXTURE_2D, 5)}));
    set.SetTexture(0, texture);
    EXPECT_FALSE(set.IsDirty(0));
    set.Apply(device_);
    EXPECT_TRUE(gl_.Take().empty());
    EXPECT_EQ(device_.TextureBinds(), 1);
}

TEST_F(TextureSlotSetApply, SwitchingTargetsUnbindsTheOtherFirst) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    set.SetTexture(2, Texture2D(5));
    set.Apply(device_);
    set.SetTexture(2, Cube(6));
    gl_.Clear();
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(2), Bind(GL_TEXTURE_2D, 0), Bind(GL_TEXTURE_CUBE_MAP, 6)}));
    // Same target: no unbinding.
    set.SetTexture(2, Cube(7));
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(2), Bind(GL_TEXTURE_CUBE_MAP, 7)}));
    EXPECT_EQ(device_.TextureBinds(), 3);
}

TEST_F(TextureSlotSetApply, EmptyingASlotUnbindsWithoutCounting) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    set.SetTexture(1, Texture2D(5));
    set.Apply(device_);
    set.SetTexture(1, nullptr);
    gl_.Clear();
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(1), Bind(GL_TEXTURE_2D, 0)}));
    EXPECT_EQ(device_.TextureBinds(), 1);
    // Nothing bound any more, so binding a cube texture there needs no unbinding.
    set.SetTexture(1, Cube(6));
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(1), Bind(GL_TEXTURE_CUBE_MAP, 6)}));
}

TEST_F(TextureSlotSetApply, SlotsFromThirtyOneUpHaveTheirOwnDirtyFlag) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    set.SetTexture(1, Texture2D(5));
    set.Apply(device_);
    gl_.Clear();
    // Slot 33 must not be mistaken for slot 1, nor slot 31 forgotten.
    set.SetTexture(33, Texture2D(6));
    set.SetTexture(31, Texture2D(7));
    EXPECT_FALSE(set.IsDirty(1));
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(31), Bind(GL_TEXTURE_2D, 7), Unit(33), Bind(GL_TEXTURE_2D, 6)}));
    for (std::int32_t i = 0; i < set.GetSlotCount(); ++i) {
        EXPECT_FALSE(set.IsDirty(i)) << i;
    }
}

TEST_F(TextureSlotSetApply, ClearAndMarkAllDirtyRebindEverythingWithoutGlCalls) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    set.SetTexture(39, Texture2D(5));
    set.Apply(device_);
    gl_.Clear();
    set.MarkAllDirty();
    EXPECT_TRUE(gl_.Calls().empty());
    set.Apply(device_);
    const Calls rebind = gl_.Take();
    ASSERT_EQ(rebind.size(), 40u + 1u);
    EXPECT_EQ(rebind.back(), Bind(GL_TEXTURE_2D, 5));

    set.Clear();
    EXPECT_TRUE(gl_.Calls().empty());
    EXPECT_EQ(set.GetTexture(39), nullptr);
    set.Apply(device_);
    // The bound targets were forgotten, so nothing is unbound either.
    EXPECT_EQ(gl_.Take().size(), 40u);
}

TEST_F(TextureSlotSetApply, ReleasedTextureBindsNothingRatherThanAStrayName) {
    TextureSlotSet& set = Settled(device_.GetTextures());
    const auto texture = Texture2D(5);
    texture->ReleaseGlTexture();
    set.SetTexture(0, texture);
    set.Apply(device_);
    EXPECT_EQ(gl_.Take(), (Calls{Unit(0), Bind(GL_TEXTURE_2D, 0)}));
}

TEST_F(TextureSlotSetApply, IndexesOutsideTheSlotsAreRefused) {
    TextureSlotSet& set = device_.GetTextures();
    for (const std::int32_t index : {-1, 40, INT32_MAX}) {
        EXPECT_THROW(set.GetTexture(index), IndexOutOfRangeError) << index;
        EXPECT_THROW(set.SetTexture(index, Texture2D(1)), IndexOutOfRangeError) << index;
    }
    EXPECT_THROW(TextureSlotSet(device_, -1, false), ArgumentOutOfRangeError);
}

TEST_F(TextureSlotSetApply, VertexStageNeedsVertexSampling) {
    TextureSlotSet set(device_, 4, true);
    EXPECT_THROW(set.SetTexture(0, Texture2D(5)), NotSupportedError);
    EXPECT_EQ(set.GetTexture(0), nullptr);
    set.Apply(device_);
    EXPECT_TRUE(gl_.Take().empty());

    device_.Capabilities().VertexSampling = true;
    set.SetTexture(0, Texture2D(5));
    set.Apply(device_);
    EXPECT_EQ(gl_.Take().size(), 4u + 1u);
}

}  // namespace
}  // namespace fw
