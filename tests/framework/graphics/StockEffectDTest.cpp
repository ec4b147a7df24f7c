#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectD.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/PosNormalUvVertex.h"
#include "tests/framework/graphics/StockEffectChecks.h"
#include "tests/framework/graphics/StockEffectScene.h"
#include "tests/support/TestDevice.h"

using namespace fw;
using testsupport::Param;
using testsupport::TechniqueIndex;
using testsupport::UnitCube;

namespace {

// The bits the environment-map effect consumes; 0x40 is the alpha-test effect's own.
constexpr std::int32_t OwnBits = 0xBF;

class StockEffectDState : public testsupport::StockEffectStateTest {};

TEST_F(StockEffectDState, AFreshEffectIsLitByLightZeroWithFresnelAndChoosesTechniqueEleven) {
    StockEffectD effect(device_);
    EXPECT_TRUE(effect.GetUseLighting());
    EXPECT_TRUE(effect.GetLight0().GetEnabled());
    EXPECT_FALSE(effect.GetLight1().GetEnabled());
    EXPECT_EQ(effect.GetReflectionAmount(), 1.0f);
    EXPECT_EQ(effect.GetFresnelTerm(), 1.0f);
    EXPECT_EQ(effect.GetReflectionSpecular(), Vec3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(effect.GetReflectionCube());
    EXPECT_EQ(effect.GetDirtyBits(), -1);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 11);
    // Always lit: the lighting matrices and the eye position are written at once.
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x10);
    EXPECT_EQ(Param(effect, "DiffuseColor")->GetVec4().W, 1.0f);
}

TEST_F(StockEffectDState, TheTechniqueFollowsFogFresnelSpecularAndTheLights) {
    struct Case {
        bool fog;
        float fresnel;
        Vec3f specular;
        bool light1, light2;
        std::int32_t technique;
    };
    const Vec3f none(0.0f, 0.0f, 0.0f);
    const Vec3f blue(0.0f, 0.0f, 0.1f);
    const Case cases[] = {
        {true, 0.0f, none, true, false, 0},  {false, 0.0f, none, false, true, 1},
        {true, 2.0f, none, true, true, 2},   {false, 1.0f, none, true, false, 3},
        {true, 0.0f, blue, true, false, 4},  {false, 0.5f, blue, false, true, 7},
        {true, 0.0f, none, false, false, 8}, {false, 0.0f, none, false, false, 9},
        {true, 1.0f, none, false, false, 10}, {false, 0.0f, blue, false, false, 13},
        {true, 3.0f, blue, false, false, 14}, {false, -1.0f, blue, false, false, 15},
    };
    for (const Case& c : cases) {
        StockEffectD effect(device_);
        effect.SetUseFog(c.fog);
        effect.SetFresnelTerm(c.fresnel);
        effect.SetReflectionSpecular(c.specular);
        effect.GetLight1().SetEnabled(c.light1);
        effect.GetLight2().SetEnabled(c.light2);
        effect.PreApply();
        EXPECT_EQ(TechniqueIndex(effect), c.technique) << c.technique;
    }
}

TEST_F(StockEffectDState, FresnelAndSpecularMarkTheTechniqueOnlyWhenTheirSwitchTurns) {
    StockEffectD effect(device_);
    effect.PreApply();
    ASSERT_EQ(TechniqueIndex(effect), 11);
    effect.SetFresnelTerm(0.0f);
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0x80);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 9);
    effect.SetFresnelTerm(0.5f);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 11);
    // Same switch, new value: the parameter changes, the technique is not looked up again.
    effect.SetFresnelTerm(0.25f);
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    EXPECT_EQ(effect.GetFresnelTerm(), 0.25f);

    effect.SetReflectionSpecular(Vec3f(0.0f, 0.0f, 0.1f));
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 15);
    effect.SetReflectionSpecular(Vec3f(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    effect.SetReflectionSpecular(Vec3f(0.0f, 0.0f, 0.0f));
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 11);

    // A second light leaves the one-light techniques at the next application.
    effect.GetLight2().SetEnabled(true);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 3);
}

TEST_F(StockEffectDState, SettersMarkWhatDependsOnThem) {
    using Case = testsupport::SetterCase<StockEffectD>;
    std::vector<Case> cases = testsupport::SharedSetterCases<StockEffectD>(0x13, 0x15);
    const Case own[] = {
        {"fog start", [](StockEffectD& e) { e.SetFogStart(2.0f); }, 0x10},
        {"amount", [](StockEffectD& e) { e.SetReflectionAmount(0.5f); }, 0x00},
        {"fresnel off", [](StockEffectD& e) { e.SetFresnelTerm(0.0f); }, 0x80},
        {"specular on", [](StockEffectD& e) { e.SetReflectionSpecular(Vec3f(1.0f, 1.0f, 1.0f)); }, 0x80},
        {"lighting on", [](StockEffectD& e) { e.SetUseLighting(true); }, 0x00},
        {"light colour", [](StockEffectD& e) { e.GetLight1().SetDiffuse(Vec3f(1.0f, 0.0f, 0.0f)); }, 0x00},
    };
    cases.insert(cases.end(), std::begin(own), std::end(own));
    const auto prepare = [](StockEffectD& e) { e.SetUseFog(true); };
    testsupport::ExpectSettersMark<StockEffectD>(device_, cases, OwnBits, prepare, false);
}

TEST_F(StockEffectDState, LightingCannotBeSwitchedOffAndLightsKeepTheirSpecularToThemselves) {
    StockEffectD effect(device_);
    EXPECT_THROW(effect.SetUseLighting(false), NotSupportedError);
    EXPECT_TRUE(effect.GetUseLighting());
    // The binary has no specular parameters for its lights; the value stays with the light.
    EXPECT_FALSE(effect.GetParameters()->FindByName("DirLight0SpecularColor"));
    effect.GetLight0().SetSpecular(Vec3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(effect.GetLight0().GetSpecular(), Vec3f(1.0f, 0.0f, 0.0f));
}

TEST_F(StockEffectDState, StandardLightingSwitchesAllThreeLightsOnAndFoldsItsAmbientIntoEmissive) {
    StockEffectD effect(device_);
    effect.ApplyStandardLighting();
    EXPECT_TRUE(effect.GetLight1().GetEnabled());
    EXPECT_TRUE(effect.GetLight2().GetEnabled());
    EXPECT_EQ(effect.GetAmbient(), Vec3f(0.05333332f, 0.09882354f, 0.1819608f));
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 3);
    EXPECT_EQ(Param(effect, "EmissiveColor")->GetVec3(), Vec3f(0.05333332f, 0.09882354f, 0.1819608f));
    EXPECT_EQ(Param(effect, "DirLight1DiffuseColor")->GetVec3(), Vec3f(0.9647059f, 0.7607844f, 0.4078432f));
}

TEST_F(StockEffectDState, ACloneCopiesSettingsFlagsAndLights) {
    StockEffectD effect(device_);
    effect.ApplyStandardLighting();
    effect.SetUseFog(true);
    effect.SetFresnelTerm(0.0f);
    effect.SetReflectionSpecular(Vec3f(0.0f, 0.5f, 0.0f));
    effect.SetReflectionAmount(0.25f);
    effect.SetEmissive(Vec3f(0.5f, 0.0f, 0.0f));
    effect.SetFogEnd(40.0f);
    effect.PreApply();
    ASSERT_EQ(TechniqueIndex(effect), 4);

    auto clone = std::dynamic_pointer_cast<StockEffectD>(effect.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetDirtyBits(), -1);
    EXPECT_TRUE(clone->GetUseFog());
    EXPECT_EQ(clone->GetEmissive(), Vec3f(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(clone->GetAmbient(), effect.GetAmbient());
    EXPECT_EQ(clone->GetFogEnd(), 40.0f);
    EXPECT_EQ(clone->GetReflectionAmount(), 0.25f);
    EXPECT_EQ(clone->GetReflectionSpecular(), Vec3f(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(clone->GetLight2().GetEnabled());
    clone->PreApply();
    EXPECT_EQ(TechniqueIndex(*clone), 4);
    // The flags came along: putting the fresnel factor back marks the technique, as on the source.
    clone->SetFresnelTerm(1.0f);
    EXPECT_EQ(clone->GetDirtyBits() & 0x80, 0x80);
}

class StockEffectDOnGl : public testsupport::StockEffectScene {
protected:
    void SetUp() override {
        StockEffectScene::SetUp();
        device_->GetSamplers().Set(1, SamplerSettings::PresetNearestEdge());
    }

    // A cube map whose faces +x, -x, +y, -y, +z, -z are red, green, blue, yellow, cyan, magenta,
    // each with the given alpha.
    std::shared_ptr<CubeTextureObject> ColouredCube(std::uint32_t alpha = 0xFF) {
        auto cube = std::make_shared<CubeTextureObject>(device_, 1, false, 0);
        const std::uint32_t colours[] = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu, 0xFFFF00u, 0xFF00FFu};
        for (std::int32_t face = 0; face < 6; ++face) {
            const std::uint32_t texel[] = {alpha << 24 | colours[face]};
            cube->WriteData(face, std::span<const std::uint32_t>(texel));
        }
        return cube;
    }

    // The unit cube turned 45 degrees about y, seen from 5 units in front: its right visible face
    // looks toward +x and +z, its left one toward -x and +z, so the eye ray reflects to +x on the
    // right and to -x on the left.
    void LookAtTheCube(StockEffectD& effect) {
        effect.SetWorld(Matrix4::RotationY(std::numbers::pi_v<float> / 4.0f));
        Matrix4 view = Matrix4::Identity();
        view.M43 = -5.0f;
        effect.SetView(view);
        effect.SetProjection(Matrix4::OrthographicBounds(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f));
    }
};

TEST_F(StockEffectDOnGl, EveryTechniqueLinksWithACubeSamplerInThePixelStageOnly) {
    StockEffectD effect(device_);
    ASSERT_EQ(effect.GetTechniques().Count(), 16);
    for (const auto& technique : effect.GetTechniques()) {
        const auto& pass = technique->GetPasses().GetAt(0);
        EXPECT_TRUE(pass->GetVertexShader()->GetSamplers().empty());
        ASSERT_EQ(pass->GetPixelShader()->GetSamplers().size(), 2u);
        const auto& program =
            device_->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1) << technique->GetName();
        EXPECT_NE(program->FindUniform("EnvironmentMap"), -1) << technique->GetName();
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(program->GetProgram(), 3, 0), -1);
    }
}

// The effect's getters read their parameters through the typed getters: a texture of the other kind,
// put there through the parameter, is an invalid-cast error rather than a silent none.
TEST_F(StockEffectDOnGl, TextureGettersRaiseForATextureOfTheOtherKind) {
    StockEffectD effect(device_);
    const auto flat = Solid(0xFFFFFFFFu);
    const auto cube = ColouredCube();
    effect.SetTexture(flat);
    effect.SetReflectionCube(cube);
    EXPECT_EQ(effect.GetTexture(), flat);
    EXPECT_EQ(effect.GetReflectionCube(), cube);
    Param(effect, "Texture")->AssignTexture(cube);
    Param(effect, "EnvironmentMap")->AssignTexture(flat);
    EXPECT_THROW(effect.GetTexture(), InvalidCastError);
    EXPECT_THROW(effect.GetReflectionCube(), InvalidCastError);
    effect.SetReflectionCube(nullptr);
    EXPECT_EQ(effect.GetReflectionCube(), nullptr);
}

TEST_F(StockEffectDOnGl, TheEnvironmentMapTintsEachFaceWithWhatItReflects) {
    StockEffectD effect(device_);
    LookAtTheCube(effect);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    effect.SetReflectionCube(ColouredCube());
    // No diffuse light at all: what shows is the environment alone.
    effect.SetDiffuse(Vec3f(0.0f, 0.0f, 0.0f));
    effect.SetFresnelTerm(0.0f);
    const std::vector<PosNormalUvVertex> cube = UnitCube();
    Draw(effect, cube);
    EXPECT_EQ(Probe(4, 8) & 0x00FFFFFFu, 0x0000FF00u);  // green: the -x face
    EXPECT_EQ(Probe(11, 8) & 0x00FFFFFFu, 0x000000FFu);  // red: the +x face
    EXPECT_EQ(Probe(0, 0) & 0x00FFFFFFu, 0u);

    // Half the amount: half of the reflection over the (black) lit texture.
    effect.SetReflectionAmount(0.5f);
    Draw(effect, cube);
    EXPECT_NEAR(Red(Probe(11, 8)), 128, 1);
    EXPECT_EQ(Green(Probe(11, 8)), 0);

    // The fresnel term weakens what a face turned toward the eye reflects: by 1 - cos of the angle
    // between eye ray and normal, 45 degrees from afar and more from this close.
    effect.SetReflectionAmount(1.0f);
    effect.SetFresnelTerm(1.0f);
    Draw(effect, cube);
    EXPECT_NEAR(Red(Probe(11, 8)), 90, 15);
}

TEST_F(StockEffectDOnGl, TheEnvironmentSpecularAddsWhereTheMapsAlphaSaysSo) {
    StockEffectD effect(device_);
    LookAtTheCube(effect);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    effect.SetDiffuse(Vec3f(0.0f, 0.0f, 0.0f));
    effect.SetFresnelTerm(0.0f);
    effect.SetReflectionAmount(0.0f);
    effect.SetReflectionSpecular(Vec3f(0.0f, 0.0f, 1.0f));
    const std::vector<PosNormalUvVertex> cube = UnitCube();
    effect.SetReflectionCube(ColouredCube(0xFF));
    Draw(effect, cube);
    EXPECT_EQ(Probe(11, 8) & 0x00FFFFFFu, 0x00FF0000u);
    effect.SetReflectionCube(ColouredCube(0x00));
    Draw(effect, cube);
    EXPECT_EQ(Probe(11, 8) & 0x00FFFFFFu, 0u);
}

TEST_F(StockEffectDOnGl, WithoutReflectionTheTextureIsLitByTheDirectionalLights) {
    StockEffectD effect(device_);
    LookAtTheCube(effect);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    effect.SetReflectionCube(ColouredCube());
    effect.SetReflectionAmount(0.0f);
    effect.GetLight0().SetDirection(Vec3f(-1.0f, 0.0f, 0.0f));
    effect.GetLight0().SetDiffuse(Vec3f(1.0f, 1.0f, 1.0f));
    const std::vector<PosNormalUvVertex> cube = UnitCube();
    for (const bool threeLights : {false, true}) {
        effect.GetLight1().SetEnabled(threeLights);
        effect.GetLight2().SetEnabled(threeLights);
        device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        Draw(effect, cube);
        // Lights 1 and 2 are black: the lit face shows cos 45 degrees of white, the other nothing.
        EXPECT_NEAR(Red(Probe(11, 8)), 180, 3) << threeLights;
        EXPECT_LE(Red(Probe(4, 8)), 2) << threeLights;
    }
}

}  // namespace
