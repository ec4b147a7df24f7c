/*
 * Drives a texture slot set and checks it in two ways: by comparing recorded GL calls word for
 * word, and by sampling what a real driver has bound. SetTexture only stores the texture and flags
 * its slot; Apply then walks the flagged slots in ascending order, activates each unit, clears a
 * binding left on another target and binds the new name. A fresh set has every slot flagged, so
 * the tests that expect exact calls first run one apply and discard its output. The device's bind
 * counter goes up for real textures only, not for unbinding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/SamplingProbe.h"
#include "tests/support/StubTexture.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using testsupport::StubTexture;
using Calls = std::vector<std::string>;

// These helpers build expected calls in the recorder's own text form, so one list comparison
// covers the calls, their arguments and their order.
std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Unit(std::uint32_t slot) { return GlCallRecorder::Call("glActiveTexture", {E(GL_TEXTURE0 + slot)}); }
std::string Bind(GLenum target, std::uint32_t name) {
    return GlCallRecorder::Call("glBindTexture", {E(target), std::to_string(name)});
}

// The fixture has the same name as the class under test and hides it inside the tests, which is
// why the class is written with its fw:: qualifier there.
class TextureSlotSet : public ::testing::Test {
protected:
    // Forty slots are more than a 32-bit word has bits, which the dirty flag test relies on. They
    // also make 39 the last valid index and 40 the first refused one.
    testsupport::DeviceFacade device_{40};

    std::shared_ptr<StubTexture> Texture2D(std::int32_t name) {
        return StubTexture::Make(device_.Device(), name, GL_TEXTURE_2D);
    }
    std::shared_ptr<StubTexture> Cube(std::int32_t name) {
        return StubTexture::Make(device_.Device(), name, GL_TEXTURE_CUBE_MAP);
    }
    // A set whose first apply is behind it.
    fw::TextureSlotSet& Settled(fw::TextureSlotSet& set, GlCallRecorder& gl) {
        // Every slot starts dirty, so this apply activates all units. Without it those activations
        // would appear in each expected call list.
        set.Apply(device_);
        gl.Clear();
        return set;
    }
};

TEST_F(TextureSlotSet, FirstApplyVisitsEveryUnitAndBindsNothing) {
    GlCallRecorder gl;
    // A set of its own with 8 slots, separate from the device's set of 40. The false means it does
    // not serve the vertex stage, so it needs no vertex sampling capability.
    fw::TextureSlotSet set(device_, 8, false);
    set.Apply(device_);
    Calls expected;
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Each unit is activated because its slot is dirty, but no bind follows: there is neither
        // a texture to bind nor a remembered target to unbind.
        expected.push_back(Unit(i));
    }
    EXPECT_EQ(gl.Take(), expected);
    set.Apply(device_);
    // The first apply cleared the flags, so the second has no slot to visit.
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_EQ(device_.TextureBinds(), 0);
}

TEST_F(TextureSlotSet, SettingTheSameTextureTwiceBindsOnce) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    const auto texture = Texture2D(5);
    set.SetTexture(0, texture);
    // The repeat comes before any apply, so both calls collapse into one dirty slot and one bind.
    set.SetTexture(0, texture);
    set.Apply(device_);
    EXPECT_EQ(gl.Take(), (Calls{Unit(0), Bind(GL_TEXTURE_2D, 5)}));
    set.SetTexture(0, texture);
    // Storing the texture the slot already holds must not raise the flag again, otherwise each
    // frame would rebind unchanged textures.
    EXPECT_FALSE(set.IsDirty(0));
    set.Apply(device_);
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_EQ(device_.TextureBinds(), 1);
}

TEST_F(TextureSlotSet, SwitchingTargetsUnbindsTheOtherFirst) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    set.SetTexture(2, Texture2D(5));
    set.Apply(device_);
    set.SetTexture(2, Cube(6));
    gl.Clear();
    set.Apply(device_);
    // GL keeps a separate binding per target on every unit, so binding the cube map alone would
    // leave texture 5 on the 2D target. The set remembers the last target it bound and clears that
    // one first.
    EXPECT_EQ(gl.Take(), (Calls{Unit(2), Bind(GL_TEXTURE_2D, 0), Bind(GL_TEXTURE_CUBE_MAP, 6)}));
    // Same target: no unbinding.
    set.SetTexture(2, Cube(7));
    set.Apply(device_);
    EXPECT_EQ(gl.Take(), (Calls{Unit(2), Bind(GL_TEXTURE_CUBE_MAP, 7)}));
    // Textures 5, 6 and 7 count; the bind of name 0 in between does not.
    EXPECT_EQ(device_.TextureBinds(), 3);
}

TEST_F(TextureSlotSet, EmptyingASlotUnbindsWithoutCounting) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    set.SetTexture(1, Texture2D(5));
    set.Apply(device_);
    set.SetTexture(1, nullptr);
    gl.Clear();
    set.Apply(device_);
    // An empty slot has no target of its own, so the target to clear is the one remembered from
    // the previous apply.
    EXPECT_EQ(gl.Take(), (Calls{Unit(1), Bind(GL_TEXTURE_2D, 0)}));
    EXPECT_EQ(device_.TextureBinds(), 1);
    // Nothing bound any more, so binding a cube texture there needs no unbinding.
    set.SetTexture(1, Cube(6));
    set.Apply(device_);
    EXPECT_EQ(gl.Take(), (Calls{Unit(1), Bind(GL_TEXTURE_CUBE_MAP, 6)}));
}

TEST_F(TextureSlotSet, SlotsFromThirtyOneUpHaveTheirOwnDirtyFlag) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    set.SetTexture(1, Texture2D(5));
    set.Apply(device_);
    gl.Clear();
    // Slot 33 must not be mistaken for slot 1, nor slot 31 forgotten.
    set.SetTexture(33, Texture2D(6));
    // Slot 31 is set after slot 33 but is expected first below: the order of applying follows the
    // slot index, not the order of the calls.
    set.SetTexture(31, Texture2D(7));
    // With a single 32-bit mask, slot 33 could wrap onto bit 1, since 33 % 32 is 1. Slot 1 is
    // settled here, so a shared flag would show up as dirty.
    EXPECT_FALSE(set.IsDirty(1));
    set.Apply(device_);
    EXPECT_EQ(gl.Take(), (Calls{Unit(31), Bind(GL_TEXTURE_2D, 7), Unit(33), Bind(GL_TEXTURE_2D, 6)}));
    for (std::int32_t i = 0; i < set.GetSlotCount(); ++i) {
        // The index is printed on failure, because a flag left behind in one slot would otherwise
        // be hard to locate.
        EXPECT_FALSE(set.IsDirty(i)) << i;
    }
}

TEST_F(TextureSlotSet, ClearAndMarkAllDirtyRebindEverythingWithoutGlCalls) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    set.SetTexture(39, Texture2D(5));
    set.Apply(device_);
    gl.Clear();
    // Marking raises flags only; GL is not touched until the next apply.
    set.MarkAllDirty();
    EXPECT_TRUE(gl.Calls().empty());
    set.Apply(device_);
    const Calls rebind = gl.Take();
    // Forty activations plus one bind. The texture sits in slot 39, the last one visited, so its
    // bind is also the last call.
    ASSERT_EQ(rebind.size(), 40u + 1u);
    EXPECT_EQ(rebind.back(), Bind(GL_TEXTURE_2D, 5));

    // Clearing drops the textures together with the remembered targets and leaves every slot
    // dirty. The next apply therefore gives 40 activations and, unlike emptying a single slot, no
    // bind of name 0.
    set.Clear();
    EXPECT_TRUE(gl.Calls().empty());
    EXPECT_EQ(set.GetTexture(39), nullptr);
    set.Apply(device_);
    // The bound targets were forgotten, so nothing is unbound either.
    EXPECT_EQ(gl.Take().size(), 40u);
}

TEST_F(TextureSlotSet, ReleasedTextureBindsNothingRatherThanAStrayName) {
    GlCallRecorder gl;
    fw::TextureSlotSet& set = Settled(device_.GetTextures(), gl);
    const auto texture = Texture2D(5);
    // The texture object still occupies the slot and still has its 2D target, but its GL name is
    // gone, so the apply must bind 0 rather than the old 5.
    texture->ReleaseGlTexture();
    set.SetTexture(0, texture);
    set.Apply(device_);
    EXPECT_EQ(gl.Take(), (Calls{Unit(0), Bind(GL_TEXTURE_2D, 0)}));
}

TEST_F(TextureSlotSet, IndexesOutsideTheSlotsAreRefused) {
    fw::TextureSlotSet& set = device_.GetTextures();
    // One below the range, the first index past the 40 slots, and the largest value an index can
    // take.
    for (const std::int32_t index : {-1, 40, INT32_MAX}) {
        EXPECT_THROW(set.GetTexture(index), IndexOutOfRangeError) << index;
        EXPECT_THROW(set.SetTexture(index, Texture2D(1)), IndexOutOfRangeError) << index;
    }
    // A negative slot count is refused by the constructor with a different error type than a bad
    // index.
    EXPECT_THROW(fw::TextureSlotSet(device_, -1, false), ArgumentOutOfRangeError);
}

TEST_F(TextureSlotSet, VertexStageNeedsVertexSampling) {
    GlCallRecorder gl;
    fw::TextureSlotSet set(device_, 4, true);
    // The true above marks the set as serving the vertex stage. The refusal comes before anything
    // is stored, so the slot still reads as empty afterwards.
    EXPECT_THROW(set.SetTexture(0, Texture2D(5)), NotSupportedError);
    EXPECT_EQ(set.GetTexture(0), nullptr);
    set.Apply(device_);
    // Without the capability the apply skips the set altogether: not even the activations of a
    // first apply appear.
    EXPECT_TRUE(gl.Take().empty());

    device_.Capabilities().VertexSampling = true;
    set.SetTexture(0, Texture2D(5));
    set.Apply(device_);
    // The skipped apply left the four slots dirty, so they are visited now, and the one texture
    // adds a single bind.
    EXPECT_EQ(gl.Take().size(), 4u + 1u);
}

// On the driver itself: what is bound is what the shader samples.
TEST_F(TextureSlotSet, TextureInAHighSlotIsSampledFromThatUnit) {
    testsupport::GlTestContext gl;
    GLint units = 0;
    GlEntryPoints::QueryInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, units);
    // The test uses slot 33 and the last unit. With more than 40 units the last one is at least
    // 40, so the two are certain to differ.
    if (units <= 40) {
        GTEST_SKIP() << "the driver offers only " << units << " texture units";
    }
    // This device gets as many slots as the driver has units, so the last slot is a real unit. The
    // fixture's own device stays unused here.
    testsupport::DeviceFacade device(units);
    testsupport::SamplingProbe probe;
    const testsupport::SamplingProbe::Rgba green{0, 255, 0, 255};
    const testsupport::SamplingProbe::Rgba red{255, 0, 0, 255};
    const auto low = StubTexture::Make(device.Device(), testsupport::SamplingProbe::MakeSolidTexture(green),
                                       GL_TEXTURE_2D);
    const auto high = StubTexture::Make(device.Device(), testsupport::SamplingProbe::MakeSolidTexture(red),
                                        GL_TEXTURE_2D);

    // Slot 1 applied first, then slot 33, whose change alone must reach GL.
    device.GetTextures().SetTexture(1, low);
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);
    device.GetTextures().SetTexture(33, high);
    device.Samplers().Set(33, SamplerSettings::PresetNearestEdge());
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);

    // Slots 1 and 33 hold different colours, so a bind that went to the wrong unit shows up as the
    // other colour.
    EXPECT_EQ(probe.Sample(33), red);
    EXPECT_EQ(probe.Sample(1), green);
    EXPECT_EQ(device.TextureBinds(), 2);

    // Moved on to the last unit, the texture is sampled there too.
    device.GetTextures().SetTexture(units - 1, high);
    // The red texture now occupies slots 33 and units - 1 at once; only the newly set slot is
    // dirty.
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);
    EXPECT_EQ(probe.Sample(units - 1), red);
}

TEST_F(TextureSlotSet, BoundTextureStaysIncompleteUntilItsSamplerIsApplied) {
    testsupport::GlTestContext gl;
    testsupport::DeviceFacade device(4);
    testsupport::SamplingProbe probe;
    const auto texture = StubTexture::Make(
        device.Device(), testsupport::SamplingProbe::MakeSolidTexture({255, 255, 255, 255}), GL_TEXTURE_2D);
    device.GetTextures().SetTexture(2, texture);
    device.GetTextures().Apply(device);
    // GL reads an incomplete texture as (0, 0, 0, 1), hence black with full alpha. White was
    // chosen as the texture colour because it differs from that in all three colour channels.
    EXPECT_EQ(probe.Sample(2), (testsupport::SamplingProbe::Rgba{0, 0, 0, 255}));
    // A sampler bound to a unit overrides the filter settings stored in the texture, so the same
    // binding becomes complete without another bind.
    device.Samplers().ApplyToGl(device);
    EXPECT_EQ(probe.Sample(2), (testsupport::SamplingProbe::Rgba{255, 255, 255, 255}));
}

}  // namespace
