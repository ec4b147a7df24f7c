/*
 * Checks StockEffectB, the effect with optional lighting, fog, texture and vertex colour, first
 * through its state and then through rendered pixels. The state tests change settings or the three
 * light objects, call PreApply and read the technique index, the parameters and the dirty bits
 * that remain. Lights stand apart from the mask: changing one raises no bit, so PreApply looks at
 * them itself while lighting is on. Work for a feature that is off stays marked until the feature
 * is switched on. The drawing tests place a cube or a quad before the eye and compare probes with
 * values worked out from the lighting and fog formulas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectB.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/PosNormalUvVertex.h"
#include "tests/framework/graphics/StockEffectChecks.h"
#include "tests/framework/graphics/StockEffectScene.h"
#include "tests/support/TestDevice.h"

using namespace fw;
using testsupport::Param;
using testsupport::TechniqueIndex;
using testsupport::UnitCube;

namespace {

// The bits the lit effect consumes; 0x40 is the alpha-test effect's own.
constexpr std::int32_t OwnBits = 0xBF;

class StockEffectBState : public testsupport::StockEffectStateTest {};

// Light 0 is on from the start, but its diffuse parameter is still zero, so switching lighting on
// alone gives no directional light.
TEST_F(StockEffectBState, AFreshEffectHasLightZeroOnAndChoosesTechniqueOne) {
    StockEffectB effect(device_);
    EXPECT_TRUE(effect.GetLight0().GetEnabled());
    EXPECT_FALSE(effect.GetLight1().GetEnabled());
    EXPECT_FALSE(effect.GetLight2().GetEnabled());
    EXPECT_EQ(Param(effect, "DirLight0DiffuseColor")->GetVec3(), Vec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(effect.GetSpecular(), Vec3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(effect.GetShininess(), 16.0f);
    EXPECT_EQ(effect.GetDirtyBits(), -1);
    // This application does the work of the features in use and leaves the rest: 0x02 and 0x04 for
    // the lighting matrices and 0x10 for the fog vector add up to the 0x16 checked at the end.
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
    // Unlit: the emissive colour is folded into the diffuse vector.
    EXPECT_EQ(Param(effect, "DiffuseColor")->GetVec4().X, 1.0f);
    // Lighting off leaves the lighting matrices and the fog vector marked.
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x16);
}

// The low three bits come from the flags: 1 for fog off, 2 for vertex colour, 4 for texture. The
// lighting mode adds 0 when unlit, 8 for per-vertex light with light 1 or 2 on, 16 for per-vertex
// light from light 0 alone, and 24 per pixel. No fog, both colour sources and light 2 give 1 + 2 +
// 4 + 8 = 15.
TEST_F(StockEffectBState, TheTechniqueFollowsTheFeatureFlagsAndTheLights) {
    struct Case {
        bool fog, vertexColor, texture, lighting, perPixel, light1, light2;
        std::int32_t technique;
    };
    // The last row sets the per-pixel flag and both extra lights with lighting off and still
    // expects 1: these settings must not leak into the unlit techniques.
    const Case cases[] = {
        {true, false, false, false, false, false, false, 0},   {false, false, false, false, false, false, false, 1},
        {false, true, false, false, false, false, false, 3},   {false, false, true, false, false, false, false, 5},
        {true, true, true, false, false, false, false, 6},     {false, false, false, true, false, false, false, 17},
        {true, false, false, true, false, true, false, 8},     {false, true, true, true, false, false, true, 15},
        {false, false, false, true, true, false, false, 25},   {true, true, true, true, true, true, true, 30},
        {false, true, true, true, true, true, true, 31},       {false, false, false, false, true, true, true, 1},
    };
    for (const Case& c : cases) {
        StockEffectB effect(device_);
        effect.SetUseFog(c.fog);
        effect.SetUseVertexColor(c.vertexColor);
        effect.SetUseTexture(c.texture);
        effect.SetUseLighting(c.lighting);
        effect.SetUsePerPixelLighting(c.perPixel);
        effect.GetLight1().SetEnabled(c.light1);
        effect.GetLight2().SetEnabled(c.light2);
        effect.PreApply();
        EXPECT_EQ(TechniqueIndex(effect), c.technique) << c.technique;
    }
}

TEST_F(StockEffectBState, ALightSwitchedOnLaterMovesToTheThreeLightTechniqueAtTheNextApplication) {
    StockEffectB effect(device_);
    effect.SetUseLighting(true);
    effect.PreApply();
    ASSERT_EQ(TechniqueIndex(effect), 17);
    effect.GetLight1().SetEnabled(true);
    // Switching a light does not mark the technique bit. PreApply must therefore compare the
    // lights with its cached one-light answer at each lit application, or the move from 17 to 9
    // would never happen.
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 9);
    effect.SetUsePerPixelLighting(true);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 25);
    // Per-pixel lighting has a single group of techniques for any number of lights, so losing
    // light 1 changes the cached answer but not the index 25.
    effect.GetLight1().SetEnabled(false);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 25);

    // Lighting off: the one-light test is not made, and the cached answer survives.
    effect.SetUsePerPixelLighting(false);
    effect.SetUseLighting(false);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
    // Light 1 is off again by now, so the cached answer says one light. Light 2 makes it stale,
    // which does not matter as long as the effect is unlit.
    effect.GetLight2().SetEnabled(true);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
    // Switching lighting back on must renew the test before the technique is chosen; with the
    // stale answer the index would be 17 and light 2 would be missing from the picture.
    effect.SetUseLighting(true);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 9);
}

// World, WorldInverseTranspose and EyePosition serve the lit shaders only. PreApply skips them
// while lighting is off but must keep their bits, or an object moved while unlit would later be
// lit in its old place.
TEST_F(StockEffectBState, LightingMatricesCatchUpOnlyOnceLightingIsOn) {
    StockEffectB effect(device_);
    effect.PreApply();
    const auto world = Param(effect, "World");
    const auto inverseTranspose = Param(effect, "WorldInverseTranspose");
    const auto eye = Param(effect, "EyePosition");
    Matrix4 scaled = Matrix4::ScaleUniform(4.0f);
    effect.SetWorld(scaled);
    Matrix4 moved = Matrix4::Identity();
    moved.M41 = -3.0f;
    effect.SetView(moved);
    effect.PreApply();
    EXPECT_EQ(effect.GetDirtyBits() & 0x06, 0x06);
    EXPECT_EQ(world->GetMatrix().M11, 1.0f);

    effect.SetUseLighting(true);
    effect.PreApply();
    // The postponed work is done in this one application; only the fog bit remains, since fog is
    // still off.
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x10);
    EXPECT_EQ(world->GetMatrix().M11, 4.0f);
    // The inverse of a scale by 4 is 1/4, and transposing leaves the diagonal alone.
    EXPECT_EQ(inverseTranspose->GetMatrix().M11, 0.25f);
    // The eye is the translation of the inverted view matrix: a view that shifts the world by -3
    // along x belongs to an eye at +3.
    EXPECT_EQ(eye->GetVec3(), Vec3f(3.0f, 0.0f, 0.0f));
}

TEST_F(StockEffectBState, SettersMarkWhatDependsOnThem) {
    using Case = testsupport::SetterCase<StockEffectB>;
    // Both masks contain 0x11 for the product and the fog vector. The first adds 0x02 and the
    // second 0x04, the two bits of the lighting matrices.
    std::vector<Case> cases = testsupport::SharedSetterCases<StockEffectB>(0x13, 0x15);
    // Switching lighting off expects 0x88: 0x80 because another technique is needed, and 0x08
    // because the unlit path folds the emissive colour into the diffuse vector, so the material
    // colours must be computed again.
    const Case own[] = {
        {"specular", [](StockEffectB& e) { e.SetSpecular(Vec3f(0.5f, 0.5f, 0.5f)); }, 0x00},
        {"shininess", [](StockEffectB& e) { e.SetShininess(4.0f); }, 0x00},
        {"lighting unchanged", [](StockEffectB& e) { e.SetUseLighting(true); }, 0x00},
        {"lighting off", [](StockEffectB& e) { e.SetUseLighting(false); }, 0x88},
        {"per-pixel", [](StockEffectB& e) { e.SetUsePerPixelLighting(true); }, 0x80},
        {"fog end", [](StockEffectB& e) { e.SetFogEnd(9.0f); }, 0x10},
        {"fog colour", [](StockEffectB& e) { e.SetFogColor(Vec3f(1.0f, 1.0f, 1.0f)); }, 0x00},
        {"texture on", [](StockEffectB& e) { e.SetUseTexture(true); }, 0x80},
        {"vertex colour", [](StockEffectB& e) { e.SetUseVertexColor(true); }, 0x80},
        {"light colour", [](StockEffectB& e) { e.GetLight2().SetDiffuse(Vec3f(1.0f, 0.0f, 0.0f)); }, 0x00},
    };
    cases.insert(cases.end(), std::begin(own), std::end(own));
    // Both features are switched on first so that PreApply can consume 0x02, 0x04 and 0x10.
    // Otherwise these bits would remain set and could not be told from marks made by the setter
    // under test.
    const auto prepare = [](StockEffectB& e) {
        e.SetUseLighting(true);
        e.SetUseFog(true);
    };
    testsupport::ExpectSettersMark<StockEffectB>(device_, cases, OwnBits, prepare, false);
}

TEST_F(StockEffectBState, StandardLightingSetsTheRigAndFoldsItsAmbientIntoEmissive) {
    StockEffectB effect(device_);
    effect.ApplyStandardLighting();
    EXPECT_TRUE(effect.GetUseLighting());
    EXPECT_EQ(effect.GetAmbient(), Vec3f(0.05333332f, 0.09882354f, 0.1819608f));
    EXPECT_TRUE(effect.GetLight2().GetEnabled());
    // Light values are read before any PreApply: a light writes its own parameters at once, which
    // is why changing one needs no dirty bit.
    EXPECT_EQ(Param(effect, "DirLight1DiffuseColor")->GetVec3(), Vec3f(0.9647059f, 0.7607844f, 0.4078432f));
    EXPECT_EQ(Param(effect, "DirLight2Direction")->GetVec3(), Vec3f(0.4545195f, -0.7660444f, 0.4545195f));
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 9);
    // With white diffuse, full alpha and no emissive colour, the folded result is simply the
    // ambient colour.
    EXPECT_EQ(Param(effect, "EmissiveColor")->GetVec3(), Vec3f(0.05333332f, 0.09882354f, 0.1819608f));

    // Material numbers with lighting: diffuse premultiplied, ambient times diffuse added to emissive.
    effect.SetDiffuse(Vec3f(0.5f, 0.25f, 1.0f));
    effect.SetEmissive(Vec3f(0.125f, 0.0f, 0.0f));
    effect.SetAmbient(Vec3f(0.5f, 0.5f, 0.5f));
    effect.SetAlpha(0.5f);
    // Red emissive becomes (0.125 + 0.5 * 0.5) * 0.5 = 0.1875, green (0 + 0.5 * 0.25) * 0.5 =
    // 0.0625 and blue (0 + 0.5 * 1) * 0.5 = 0.25. Alpha thus scales the sum of emissive and
    // ambient light as well as the diffuse colour.
    effect.PreApply();
    const Vec4f diffuse = Param(effect, "DiffuseColor")->GetVec4();
    EXPECT_EQ(diffuse.X, 0.25f);
    EXPECT_EQ(diffuse.Y, 0.125f);
    EXPECT_EQ(diffuse.Z, 0.5f);
    EXPECT_EQ(diffuse.W, 0.5f);
    EXPECT_EQ(Param(effect, "EmissiveColor")->GetVec3(), Vec3f(0.1875f, 0.0625f, 0.25f));
}

TEST_F(StockEffectBState, ACloneCopiesSettingsAndLightsWithoutWritingThem) {
    StockEffectB effect(device_);
    effect.ApplyStandardLighting();
    // Switching a light off puts zeros into its diffuse parameter while the light object remembers
    // its colour. The clone has to reproduce both halves of that state.
    effect.GetLight1().SetEnabled(false);
    effect.SetUsePerPixelLighting(true);
    effect.SetUseTexture(true);
    effect.SetEmissive(Vec3f(0.5f, 0.0f, 0.0f));
    effect.SetFogStart(4.0f);
    effect.SetShininess(3.0f);
    effect.PreApply();
    // Per-pixel lighting gives 24, the texture 4 and the missing fog 1, together 29.
    ASSERT_EQ(TechniqueIndex(effect), 29);

    auto clone = std::dynamic_pointer_cast<StockEffectB>(effect.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetDirtyBits(), -1);
    EXPECT_TRUE(clone->GetUseLighting());
    EXPECT_TRUE(clone->GetUsePerPixelLighting());
    EXPECT_TRUE(clone->GetUseTexture());
    EXPECT_EQ(clone->GetEmissive(), Vec3f(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(clone->GetAmbient(), effect.GetAmbient());
    EXPECT_EQ(clone->GetFogStart(), 4.0f);
    EXPECT_EQ(clone->GetShininess(), 3.0f);
    EXPECT_FALSE(clone->GetLight1().GetEnabled());
    EXPECT_TRUE(clone->GetLight2().GetEnabled());
    // The colour has to come from the light object, because the parameter holds zeros at this
    // point; a clone that read the parameter would lose the colour for good.
    EXPECT_EQ(clone->GetLight1().GetDiffuse(), Vec3f(0.9647059f, 0.7607844f, 0.4078432f));
    // The clone's parameters came with the effect's values: light 1 shows zeros.
    EXPECT_EQ(Param(*clone, "DirLight1DiffuseColor")->GetVec3(), Vec3f(0.0f, 0.0f, 0.0f));
    clone->PreApply();
    EXPECT_EQ(TechniqueIndex(*clone), 29);
    // Lights of the clone are its own.
    clone->GetLight0().SetDiffuse(Vec3f(0.0f, 1.0f, 0.0f));
    // The original keeps the standard colour of light 0 after the clone's light has turned green,
    // so the two effects share neither the light nor its parameter.
    EXPECT_EQ(Param(effect, "DirLight0DiffuseColor")->GetVec3(), Vec3f(1.0f, 0.9607844f, 0.8078432f));
}

class StockEffectBOnGl : public testsupport::StockEffectScene {
protected:
    // The unit cube turned 45 degrees about y: from the front one side face looks to the right half
    // of the picture and one to the left.
    void LookAtTheCube(StockEffectB& effect) {
        effect.SetWorld(Matrix4::RotationY(std::numbers::pi_v<float> / 4.0f));
        // The cube sits around the origin and so does the eye, as the view stays identity. The
        // negative near distance keeps the part of the cube in front of the origin from being
        // clipped.
        effect.SetProjection(Matrix4::OrthographicBounds(-1.0f, 1.0f, -1.0f, 1.0f, -2.0f, 2.0f));
    }
};

TEST_F(StockEffectBOnGl, EveryTechniqueLinksWithItsUniformsAndInputs) {
    StockEffectB effect(device_);
    ASSERT_EQ(effect.GetTechniques().Count(), 32);
    for (std::int32_t i = 0; i < 32; ++i) {
        const auto& technique = effect.GetTechniques().GetAt(i);
        const auto& pass = technique->GetPasses().GetAt(0);
        EXPECT_TRUE(pass->GetVertexShader()->GetSamplers().empty());
        const auto& program =
            device_->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
        EXPECT_NE(program->FindUniform("vs_uniforms"), -1) << technique->GetName();
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1) << technique->GetName();
        const std::uint32_t name = program->GetProgram();
        // Techniques from 8 upward are lit and need a normal, usage 3. Bit 4 of the index asks for
        // a texture coordinate, usage 2, and bit 2 for a colour, usage 1. Comparing presence with
        // a bool also fails when a technique has an input it should not have.
        const bool lit = i >= 8;
        EXPECT_EQ(pass->GetVertexShader()->FindAttributeLocation(name, 3, 0) != -1, lit) << technique->GetName();
        EXPECT_EQ(pass->GetVertexShader()->FindAttributeLocation(name, 2, 0) != -1, (i & 4) != 0)
            << technique->GetName();
        EXPECT_EQ(pass->GetVertexShader()->FindAttributeLocation(name, 1, 0) != -1, (i & 2) != 0)
            << technique->GetName();
    }
}

// The same picture is expected from the three lighting paths. The lit face's normal makes 45
// degrees with the light, so it shows 0.7071 * 255, about 180, while the other face points away
// and its negative cosine must be clamped to zero.
TEST_F(StockEffectBOnGl, TheFaceTurnedToTheLightIsBrighterInEveryLightingMode) {
    struct Case {
        const char* name;
        bool perPixel, threeLights;
    };
    const Case cases[] = {{"one light per vertex", false, false},
                          {"three lights per vertex", false, true},
                          {"per pixel", true, true}};
    const std::vector<PosNormalUvVertex> cube = UnitCube();
    for (const Case& c : cases) {
        StockEffectB effect(device_);
        LookAtTheCube(effect);
        effect.SetUseLighting(true);
        effect.SetUsePerPixelLighting(c.perPixel);
        // Light from the right (travelling toward -x), white, no specular.
        effect.GetLight0().SetDirection(Vec3f(-1.0f, 0.0f, 0.0f));
        effect.GetLight0().SetDiffuse(Vec3f(1.0f, 1.0f, 1.0f));
        // Lights 1 and 2 are switched on to select the three-light technique. They get no colour
        // here, and the expected brightness is the same as with one light.
        effect.GetLight1().SetEnabled(c.threeLights);
        effect.GetLight2().SetEnabled(c.threeLights);
        device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        Draw(effect, cube);
        const std::uint32_t unlit = Probe(4, 8);
        const std::uint32_t lit = Probe(11, 8);
        // cos 45 degrees of full white on the lit face; nothing on the other.
        EXPECT_NEAR(Red(lit), 180, 3) << c.name;
        EXPECT_EQ(Red(lit), Blue(lit)) << c.name;
        EXPECT_LE(Red(unlit), 2) << c.name;
        EXPECT_EQ(Red(Probe(0, 0)), 0) << c.name;
    }
}

// At the centre the light, the eye and the face normal lie on one line, so the highlight has full
// strength. Red is 0.25 * 255 + 0.5 * 255, about 191; green has no specular share and stays at
// 0.25 * 255, about 64.
TEST_F(StockEffectBOnGl, SpecularLightAddsWhereTheHalfVectorMeetsTheNormal) {
    const std::vector<PosNormalUvVertex> cube = UnitCube();
    for (const bool perPixel : {false, true}) {
        StockEffectB effect(device_);
        // The eye 5 units in front of the cube's front face, the light shining straight at it.
        Matrix4 view = Matrix4::Identity();
        view.M43 = -5.0f;
        effect.SetView(view);
        effect.SetProjection(Matrix4::OrthographicBounds(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f));
        effect.SetUseLighting(true);
        effect.SetUsePerPixelLighting(perPixel);
        effect.SetDiffuse(Vec3f(0.25f, 0.25f, 0.25f));
        effect.GetLight0().SetDirection(Vec3f(0.0f, 0.0f, -1.0f));
        effect.GetLight0().SetDiffuse(Vec3f(1.0f, 1.0f, 1.0f));
        effect.GetLight0().SetSpecular(Vec3f(0.5f, 0.0f, 0.0f));
        device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        Draw(effect, cube);
        const std::uint32_t centre = Probe(8, 8);
        // Per-vertex lighting computes the highlight at the corners, where the direction to the
        // eye leans away from the normal, so red may come out slightly below 191. The tolerance of
        // 8 leaves room for that.
        EXPECT_NEAR(Red(centre), 191, 8) << perPixel;
        EXPECT_NEAR(Green(centre), 64, 1) << perPixel;

        // No specular colour in the material, no highlight.
        effect.SetSpecular(Vec3f(0.0f, 0.0f, 0.0f));
        // The cube is drawn again without a clear, so its pixels have the same depth as before and
        // must still replace the old ones. If they were rejected, the probe would read the
        // highlight again.
        Draw(effect, cube);
        EXPECT_NEAR(Red(Probe(8, 8)), 64, 1) << perPixel;
    }
}

TEST_F(StockEffectBOnGl, StandardLightingWithSpecularLightsBothFacesUnequally) {
    StockEffectB effect(device_);
    LookAtTheCube(effect);
    effect.ApplyStandardLighting();
    // The smaller material colour leaves room below full brightness; two faces clipped to white
    // would compare equal.
    effect.SetDiffuse(Vec3f(0.5f, 0.5f, 0.5f));
    Draw(effect, UnitCube());
    const std::uint32_t left = Probe(4, 8);
    const std::uint32_t right = Probe(11, 8);
    EXPECT_GT(Red(left) + Green(left) + Blue(left), 30);
    EXPECT_GT(Red(right) + Green(right) + Blue(right), 30);
    EXPECT_NE(left, right);
}

// Texture and vertex colour multiply channel by channel, with red in the lowest byte of a packed
// colour: red 1 * 128/255, green 1 * 1, blue 0 * 1. The probe should read 128, 255 and 0.
TEST_F(StockEffectBOnGl, TextureVertexColourAndFogShowInTheUnlitTechniques) {
    StockEffectB effect(device_);
    effect.SetTexture(Solid(0xFF00FFFFu));  // yellow
    effect.SetUseTexture(true);
    effect.SetUseVertexColor(true);
    std::vector<PosColorUvVertex> quad;
    AddQuad(quad, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, [](float x, float y, float z) {
        return PosColorUvVertex(Vec3f(x, y, z), PackedColor(0xFFFFFF80u), Vec2f(0.5f, 0.5f));  // half red, full green
    });
    Draw(effect, quad);
    const std::uint32_t tinted = Probe(8, 8);
    EXPECT_NEAR(Red(tinted), 128, 1);
    EXPECT_EQ(Green(tinted), 255);
    EXPECT_EQ(Blue(tinted), 0);

    // Fog start equal to fog end fogs every pixel completely.
    effect.SetUseFog(true);
    // Equal distances would make the fog scale 1 / (5 - 5), a division by zero, so the effect
    // needs a separate path. The quad is at depth 0, nearer than the fog start, and is still
    // expected to be pure fog colour.
    effect.SetFogStart(5.0f);
    effect.SetFogEnd(5.0f);
    effect.SetFogColor(Vec3f(0.0f, 0.0f, 1.0f));
    device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    Draw(effect, quad);
    EXPECT_EQ(Probe(8, 8) & 0x00FFFFFFu, 0x00FF0000u);
}

}  // namespace
