/*
 * Applies sampler settings to a device facade and compares the recorded GL calls with expected
 * text. The calls come in a fixed order: anisotropy if the device supports it, minify filter,
 * magnify filter, wrap S, wrap T, then the highest mip level if the device can limit it. Many
 * tests rely on that order by looking only at the first or last call. Taking the calls also
 * empties the recorder, so each take covers what was sent since the one before.
 */
#include <gtest/gtest.h>

#include "tests/support/TestDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/resources/SamplerSettings.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlCallRecorder.h"

namespace {

using namespace fw;

using testsupport::GlCallRecorder;
using Calls = std::vector<std::string>;

// Expected calls are built with the recorder's own formatters, so the tests compare whole strings
// without depending on how enums or numbers are written.
std::string E(std::uint32_t value) { return GlCallRecorder::Enum(value); }
std::string Param(GLenum target, GLenum name, GLint value) {
    return GlCallRecorder::Call("glTexParameteri", {E(target), E(name), std::to_string(value)});
}
// Anisotropy goes out through the float call while the other parameters use the integer one, so
// the call name alone tells whether it was sent.
std::string Anisotropy(GLenum target, float value) {
    return GlCallRecorder::Call("glTexParameterf", {E(target), E(0x84FE), GlCallRecorder::Float(value)});
}

// The fixture has the same name as the class under test, so code in this file must write
// fw::SamplerSettings to reach the real one.
class SamplerSettings : public ::testing::Test {
protected:
    testsupport::DeviceFacade device_;
    GlCallRecorder gl_;

    // The filter has to be set before ApplyToGl, because applying binds a free sampler and its
    // setters throw from then on.
    static std::shared_ptr<fw::SamplerSettings> Filtered(std::int32_t filter) {
        auto state = std::make_shared<fw::SamplerSettings>();
        state->SetFiltering(filter);
        return state;
    }
};

TEST_F(SamplerSettings, LinearEdgeOnASingleLevelTexture) {
    device_.Capabilities().AnisotropicFilter = true;
    device_.Capabilities().AnisotropyLimit = 16;
    fw::SamplerSettings::PresetLinearEdge()->ApplyToGl(device_, GL_TEXTURE_2D, false);
    // Anisotropy is sent as 1 although the device allows 16 and the preset's limit is 4, because
    // its filter is 0 and only filter 2 uses the limit. The last argument, false, means no mip
    // levels, which gives plain GL_LINEAR for minifying.
    EXPECT_EQ(gl_.Take(), (Calls{Anisotropy(GL_TEXTURE_2D, 1.0f), Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
                                 Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)}));
}

TEST_F(SamplerSettings, FilterTableWithAndWithoutMips) {
    struct Row {
        GLint withMips;
        GLint withoutMips;
        GLint magnify;
    };
    // The row index is the filter number. Filter 5, for example, minifies with
    // GL_LINEAR_MIPMAP_LINEAR when there are mips and GL_LINEAR when there are none, and magnifies
    // with GL_NEAREST either way, since magnifying has no mip variants.
    const Row rows[] = {
        {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_LINEAR},     {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_NEAREST},
        {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_LINEAR},     {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_LINEAR},
        {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, GL_NEAREST},  {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_NEAREST},
        {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_NEAREST},   {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, GL_LINEAR},
        {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_LINEAR},
    };
    for (std::int32_t filter = 0; filter < 9; ++filter) {
        const Row& row = rows[filter];
        for (const bool mips : {true, false}) {
            Filtered(filter)->ApplyToGl(device_, GL_TEXTURE_2D, mips);
            const Calls calls = gl_.Take();
            // Two filters and two wraps make four calls; no capability is switched on here, so
            // neither anisotropy nor a level limit is added. The assert also guards the indexing
            // below.
            ASSERT_EQ(calls.size(), 4u);
            EXPECT_EQ(calls[0], Param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? row.withMips : row.withoutMips))
                << "filter " << filter << (mips ? " with mips" : " without mips");
            EXPECT_EQ(calls[1], Param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, row.magnify)) << "filter " << filter;
        }
    }
}

TEST_F(SamplerSettings, AnisotropyIsClampedToTheDeviceAndToOne) {
    struct Case {
        bool capability;
        std::int32_t limit;
        std::int32_t filter;
        std::int32_t requested;
        float sent;  // negative: nothing sent
    };
    // The request is capped by the device and then raised to at least 1: with a device limit of 8,
    // 16 becomes 8, 4 stays 4, and 0 and -5 become 1. A device limit of 0 still gives 1, so the
    // floor must come after the cap. Filter 0 ignores the request of 16 and sends 1.
    const Case cases[] = {
        {true, 8, 2, 16, 8.0f}, {true, 8, 2, 0, 1.0f}, {true, 8, 2, 4, 4.0f}, {true, 8, 2, -5, 1.0f},
        {true, 8, 0, 16, 1.0f}, {true, 0, 2, 4, 1.0f}, {false, 8, 2, 16, -1.0f},
    };
    for (const Case& c : cases) {
        // Each case needs its own capabilities, hence a new facade that is used in place of the
        // fixture's. The fixture's recorder still sees the calls made through it.
        testsupport::DeviceFacade device;
        device.Capabilities().AnisotropicFilter = c.capability;
        device.Capabilities().AnisotropyLimit = c.limit;
        auto state = Filtered(c.filter);
        state->SetAnisotropyLimit(c.requested);
        state->ApplyToGl(device, GL_TEXTURE_2D, true);
        const Calls calls = gl_.Take();
        if (c.sent < 0.0f) {
            EXPECT_EQ(calls.size(), 4u);
            EXPECT_EQ(calls[0].find("glTexParameterf("), std::string::npos);
        } else {
            ASSERT_EQ(calls.size(), 5u);
            EXPECT_EQ(calls[0], Anisotropy(GL_TEXTURE_2D, c.sent)) << "requested " << c.requested;
        }
    }
}

TEST_F(SamplerSettings, MipLevelLimitNeedsTheCapabilityAndDefaultsToUnlimited) {
    device_.Capabilities().TextureLevelLimit = true;
    // Zero and negative limits mean unlimited and are sent as 1000; a positive limit such as 3 is
    // sent unchanged.
    for (const auto& [limit, sent] : std::vector<std::pair<std::int32_t, GLint>>{{0, 1000}, {3, 3}, {-2, 1000}}) {
        auto state = std::make_shared<fw::SamplerSettings>();
        state->SetMipLevelLimit(limit);
        state->ApplyToGl(device_, GL_TEXTURE_CUBE_MAP, true);
        EXPECT_EQ(gl_.Take().back(), Param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, sent)) << limit;
    }
}

TEST_F(SamplerSettings, UnknownFilterSendsNothing) {
    // These are the values just outside the valid range of 0 to 8. The setter accepts them and the
    // apply throws, but before its first GL call, so the texture is not left half configured.
    for (const std::int32_t filter : {9, -1}) {
        EXPECT_THROW(Filtered(filter)->ApplyToGl(device_, GL_TEXTURE_2D, false), NotSupportedError) << filter;
        EXPECT_TRUE(gl_.Take().empty());
    }
}

TEST_F(SamplerSettings, UnknownAddressModeFailsWhereItIsMet) {
    auto state = std::make_shared<fw::SamplerSettings>();
    state->SetWrapV(3);
    try {
        state->ApplyToGl(device_, GL_TEXTURE_2D, false);
        ADD_FAILURE() << "address mode 3 must be refused";
    } catch (const ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find('3'), std::string::npos) << error.what();
    }
    // Wrap modes are translated one at a time as they are sent. S, still at its default of 0, has
    // gone out as GL_REPEAT before V fails, so unlike a bad filter, a bad wrap mode leaves some
    // parameters already changed.
    EXPECT_EQ(gl_.Take().back(), Param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
    EXPECT_EQ(fw::SamplerSettings::ToGlWrap(2), static_cast<std::uint32_t>(GL_MIRRORED_REPEAT));
    EXPECT_THROW(fw::SamplerSettings::ToGlWrap(-1), ArgumentError);
}

TEST_F(SamplerSettings, KeptValuesNeverReachGl) {
    auto state = std::make_shared<fw::SamplerSettings>();
    // A mode of 7 would be refused on U or V, but W is stored and never translated, so applying
    // succeeds with the usual four calls.
    state->SetWrapW(7);
    state->SetBorderColor(PackedColor::FromRgbaBytes(1, 2, 3, 4));
    state->SetMipBias(2.5f);
    state->SetAuxCodeA(-4);
    state->SetAuxCodeB(99);
    EXPECT_NO_THROW(state->ApplyToGl(device_, GL_TEXTURE_2D, false));
    EXPECT_EQ(gl_.Take().size(), 4u);
    // The source is bound by now, yet its duplicate must still carry the values that GL never
    // receives.
    const auto copy = state->Duplicate();
    EXPECT_EQ(copy->GetWrapW(), 7);
    EXPECT_EQ(copy->GetBorderColor(), PackedColor::FromRgbaBytes(1, 2, 3, 4));
    EXPECT_EQ(copy->GetMipBias(), 2.5f);
    EXPECT_EQ(copy->GetAuxCodeA(), -4);
    EXPECT_EQ(copy->GetAuxCodeB(), 99);
}

TEST_F(SamplerSettings, AFreeSamplerBindsItselfButAPresetNever) {
    auto state = std::make_shared<fw::SamplerSettings>();
    state->ApplyToGl(device_, GL_TEXTURE_2D, false);
    EXPECT_TRUE(state->IsBound());
    EXPECT_TRUE(device_.Device()->IsRegistered(*state));
    EXPECT_THROW(state->SetFiltering(1), InvalidOperationError);

    // A preset can be applied directly and sends its parameters without being bound, so it adds
    // nothing to the count below.
    fw::SamplerSettings::PresetNearestRepeat()->ApplyToGl(device_, GL_TEXTURE_2D, false);
    EXPECT_FALSE(fw::SamplerSettings::PresetNearestRepeat()->IsBound());
    EXPECT_EQ(testsupport::AddedResourceCount(*device_.Device()), 2u);  // the slot set's default copy and state
}

TEST_F(SamplerSettings, Defaults) {
    const fw::SamplerSettings state;
    EXPECT_EQ(state.GetFiltering(), 0);
    EXPECT_EQ(state.GetWrapU(), 0);
    EXPECT_EQ(state.GetBorderColor(), PackedColor::White);
    EXPECT_EQ(state.GetAnisotropyLimit(), 4);
    // Zero is the unlimited setting here, not a limit to the base level.
    EXPECT_EQ(state.GetMipLevelLimit(), 0);
    EXPECT_EQ(state.GetAuxCodeA(), 1);
    EXPECT_EQ(state.GetAuxCodeB(), 0);
}

}  // namespace
