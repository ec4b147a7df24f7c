/*
 * Checks how a directional light keeps its own values and hands them on to the effect parameters
 * it was built with. Colours reach their parameters only while the light is enabled, while the
 * direction goes through in either state. The tests read the parameters' values to see what was
 * written and their state keys to see whether anything was written at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/EffectParam.h"

using namespace fw;

namespace {

// The start value 7, 7, 7 tells an untouched parameter from one that received zeros or one of the
// light's colours.
std::shared_ptr<EffectParam> Vector3() {
    return std::make_shared<EffectParam>(EffectParam::Vector, EffectParam::Float, "p", 1, 3, "", nullptr, nullptr,
                                         nullptr, std::vector<float>{7.0f, 7.0f, 7.0f});
}

class EffectDirLightParams : public ::testing::Test {
protected:
    std::shared_ptr<EffectParam> direction_ = Vector3();
    std::shared_ptr<EffectParam> diffuse_ = Vector3();
    std::shared_ptr<EffectParam> specular_ = Vector3();
    EffectDirLight light_{direction_, diffuse_, specular_, nullptr};

    struct Keys {
        std::uint64_t direction, diffuse, specular;
    };
    // Takes the three state keys at one moment; a key that is still equal later means that
    // parameter was not assigned in between.
    Keys Snapshot() const { return {direction_->GetStateKey(), diffuse_->GetStateKey(), specular_->GetStateKey()}; }
};

TEST_F(EffectDirLightParams, ADisabledLightKeepsItsColoursOutOfTheParameters) {
    EXPECT_FALSE(light_.GetEnabled());
    const Keys before = Snapshot();
    light_.SetDiffuse(Vec3f(0.1f, 0.2f, 0.3f));
    light_.SetSpecular(Vec3f(0.4f, 0.5f, 0.6f));
    light_.SetDirection(Vec3f(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(diffuse_->GetStateKey(), before.diffuse);
    EXPECT_EQ(specular_->GetStateKey(), before.specular);
    EXPECT_EQ(diffuse_->GetVec3(), Vec3f(7.0f, 7.0f, 7.0f));
    // The direction is written enabled or not, and not normalised.
    EXPECT_EQ(direction_->GetVec3(), Vec3f(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(light_.GetDiffuse(), Vec3f(0.1f, 0.2f, 0.3f));

    // Enabling must push the colours stored while the light was off; after that, SetDiffuse writes
    // straight through.
    light_.SetEnabled(true);
    EXPECT_EQ(diffuse_->GetVec3(), Vec3f(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(specular_->GetVec3(), Vec3f(0.4f, 0.5f, 0.6f));
    light_.SetDiffuse(Vec3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(diffuse_->GetVec3(), Vec3f(1.0f, 1.0f, 1.0f));
}

TEST_F(EffectDirLightParams, SwitchingWritesOnlyOnAChangeAndOffWritesZeros) {
    light_.SetDiffuse(Vec3f(0.1f, 0.2f, 0.3f));
    light_.SetEnabled(true);
    const Keys on = Snapshot();
    // A second enable would write the same colours again, which the values could not show, so the
    // keys are compared.
    light_.SetEnabled(true);
    EXPECT_EQ(diffuse_->GetStateKey(), on.diffuse);
    EXPECT_EQ(specular_->GetStateKey(), on.specular);

    light_.SetEnabled(false);
    EXPECT_EQ(diffuse_->GetVec3(), Vec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(specular_->GetVec3(), Vec3f(0.0f, 0.0f, 0.0f));
    // Switching off zeroes the colours but leaves the direction parameter alone, and the light
    // still remembers its diffuse colour for the next enable.
    EXPECT_EQ(direction_->GetStateKey(), on.direction);
    EXPECT_EQ(light_.GetDiffuse(), Vec3f(0.1f, 0.2f, 0.3f));
}

TEST_F(EffectDirLightParams, ALightWithoutASpecularParameterStoresTheColourOnly) {
    // With a null specular parameter, enabling, setting and switching off must each skip that
    // write, while diffuse is still zeroed.
    EffectDirLight light(direction_, diffuse_, nullptr, nullptr);
    light.SetEnabled(true);
    light.SetSpecular(Vec3f(0.5f, 0.5f, 0.5f));
    light.SetEnabled(false);
    EXPECT_EQ(light.GetSpecular(), Vec3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(diffuse_->GetVec3(), Vec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(EffectDirLightParams, ALightMadeFromASourceCopiesItsValuesWithoutWriting) {
    light_.SetDirection(Vec3f(1.0f, 0.0f, 0.0f));
    light_.SetDiffuse(Vec3f(0.25f, 0.5f, 0.75f));
    light_.SetSpecular(Vec3f(0.125f, 0.125f, 0.125f));
    light_.SetEnabled(true);
    auto direction = Vector3();
    auto diffuse = Vector3();
    auto specular = Vector3();
    // The keys are taken before the copy is built, so any write made by its constructor would
    // show.
    const std::uint64_t keys[] = {direction->GetStateKey(), diffuse->GetStateKey(), specular->GetStateKey()};
    EffectDirLight copy(direction, diffuse, specular, &light_);
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_EQ(copy.GetDirection(), Vec3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy.GetDiffuse(), Vec3f(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(copy.GetSpecular(), Vec3f(0.125f, 0.125f, 0.125f));
    EXPECT_EQ(direction->GetStateKey(), keys[0]);
    EXPECT_EQ(diffuse->GetStateKey(), keys[1]);
    EXPECT_EQ(specular->GetStateKey(), keys[2]);
    // The copy reports itself enabled with diffuse 0.25, 0.5, 0.75, yet its parameter still holds
    // the 7s.
    EXPECT_EQ(diffuse->GetVec3(), Vec3f(7.0f, 7.0f, 7.0f));
}

}  // namespace
