/*
 * Tests the skinned effect at two levels: as pure state on a device without drawing, and by
 * rendering small quads and reading pixels back. The state tests follow one path: setters mark
 * dirty bits, PreApply consumes them and picks a technique, and the technique index or a parameter
 * then shows the result. The drawing tests upload a bone palette, choose how many weights count,
 * call PreApply and draw a quad whose vertices share one set of bones and weights, so the lit
 * columns reveal how far the bones moved it. SkinnedVertex and its layout supply the bone inputs
 * for those draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectE.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"
#include "tests/framework/graphics/StockEffectChecks.h"
#include "tests/framework/graphics/StockEffectScene.h"
#include "tests/support/TestDevice.h"

using namespace fw;
using testsupport::Param;
using testsupport::TechniqueIndex;

namespace {

// Compares the raw bytes rather than the values, so a palette passes only if it comes back bit for
// bit; 0.0 and -0.0 count as different here.
bool SameBits(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a, &b, sizeof(Matrix4)) == 0; }

// The offset goes into the fourth row, matching the row-vector convention in which M41 to M43 move
// a point. Everything else stays identity, so reading M41 back is enough to tell such bones apart.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m = Matrix4::Identity();
    m.M41 = x;
    m.M42 = y;
    m.M43 = z;
    return m;
}

// A matrix with sixteen different components, M44 included.
Matrix4 Distinct(float base) {
    Matrix4 m;
    // Fills the matrix through a pointer to its first component, which relies on the sixteen
    // floats lying next to each other. Distinct(100) holds 100 to 115, so a swapped row or column
    // shows up as a mismatch.
    float* const values = &m.M11;
    for (int i = 0; i < 16; ++i) {
        values[i] = base + static_cast<float>(i);
    }
    return m;
}

// The bits the skinned effect consumes; 0x40 is the alpha-test effect's own.
constexpr std::int32_t OwnBits = 0xBF;

// Adds nothing to the base fixture; it gives these tests a suite name of their own and a fresh
// device_ for each test.
class StockEffectEState : public testsupport::StockEffectStateTest {};

TEST_F(StockEffectEState, AFreshEffectSkinsWithFourWeightsUnderLightZeroAndChoosesTechniqueEleven) {
    StockEffectE effect(device_);
    EXPECT_TRUE(effect.GetUseLighting());
    EXPECT_TRUE(effect.GetLight0().GetEnabled());
    EXPECT_EQ(effect.GetBoneInfluences(), 4);
    EXPECT_EQ(effect.GetSpecular(), Vec3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(effect.GetShininess(), 16.0f);
    // -1 has every bit set, so the first application computes everything and looks up the
    // technique.
    EXPECT_EQ(effect.GetDirtyBits(), -1);
    const std::vector<Matrix4> palette = effect.GetBonePalette(StockEffectE::MaxBones);
    ASSERT_EQ(palette.size(), 72u);
    for (const Matrix4& bone : palette) {
        EXPECT_TRUE(SameBits(bone, Matrix4::Identity()));
    }
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 11);
    // Fog is off on a fresh effect, and 0x10, the bit the fog range setters mark, stays pending
    // until fog is on. With fog on, as in the setter table below, one application clears all of
    // OwnBits.
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x10);
}

TEST_F(StockEffectEState, TheTechniqueFollowsWeightsFogAndTheLightingVariant) {
    struct Case {
        std::int32_t weights;
        bool fog, perPixel, light1, light2;
        std::int32_t technique;
    };
    // The index is a sum: 0, 2 or 4 for one, two or four weights, plus 1 without fog, plus 0 when
    // light 1 or 2 is on, 6 when light 0 is alone, or 12 per pixel. Per-pixel lighting overrides
    // the light count: four weights, no fog, per pixel with light 2 on gives 4 + 1 + 12 = 17.
    const Case cases[] = {
        {1, true, false, true, false, 0},   {1, false, false, false, true, 1}, {2, true, false, true, true, 2},
        {2, false, false, true, false, 3},  {4, true, false, true, false, 4},  {4, false, false, true, true, 5},
        {1, true, false, false, false, 6},  {1, false, false, false, false, 7}, {2, true, false, false, false, 8},
        {2, false, false, false, false, 9}, {4, true, false, false, false, 10}, {4, false, false, false, false, 11},
        {1, true, true, false, false, 12},  {1, false, true, true, false, 13}, {2, true, true, false, false, 14},
        {2, false, true, true, true, 15},   {4, true, true, false, false, 16}, {4, false, true, false, true, 17},
    };
    // Light 0 keeps its default, on, in each row; only lights 1 and 2 decide between the one-light
    // and three-light variants.
    for (const Case& c : cases) {
        StockEffectE effect(device_);
        effect.SetBoneInfluences(c.weights);
        effect.SetUseFog(c.fog);
        effect.SetUsePerPixelLighting(c.perPixel);
        effect.GetLight1().SetEnabled(c.light1);
        effect.GetLight2().SetEnabled(c.light2);
        effect.PreApply();
        EXPECT_EQ(TechniqueIndex(effect), c.technique) << c.technique;
    }
}

TEST_F(StockEffectEState, BoneWeightsAreOneTwoOrFourAndAlwaysMarkTheTechnique) {
    StockEffectE effect(device_);
    // Clears the technique bit first. On a fresh effect 0x80 is already set, and the check that a
    // refused value marks nothing could not hold.
    effect.PreApply();
    // 3 lies inside the range but is refused too, as no technique blends three weights. A refused
    // value must leave both the stored count and the dirty bits as they were.
    for (const std::int32_t bad : {0, 3, 5, -1, 72}) {
        EXPECT_THROW(effect.SetBoneInfluences(bad), ArgumentOutOfRangeError) << bad;
    }
    EXPECT_EQ(effect.GetBoneInfluences(), 4);
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    // The same value again still marks the technique, which is looked up to the same answer.
    effect.SetBoneInfluences(4);
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0x80);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 11);
    effect.SetBoneInfluences(2);
    effect.PreApply();
    // Two weights, no fog and light 0 alone: 2 + 1 + 6 = 9.
    EXPECT_EQ(TechniqueIndex(effect), 9);
}

TEST_F(StockEffectEState, ThePaletteHoldsAtMostSeventyTwoMatricesAndRefusesMoreBeforeWritingAny) {
    StockEffectE effect(device_);
    std::vector<Matrix4> full(72);
    // Each bone carries its own index as its x offset, so an entry written to the wrong slot is
    // noticed below.
    for (std::size_t i = 0; i < full.size(); ++i) {
        full[i] = Translation(static_cast<float>(i), 0.0f, 0.0f);
    }
    effect.SetBonePalette(full);
    EXPECT_EQ(effect.GetBonePalette(72)[71].M41, 71.0f);

    // One matrix over the limit. Were the length checked only after copying, the first 72 bones
    // would now be scales of 5 and the comparison with the full palette would fail.
    std::vector<Matrix4> tooMany(73, Matrix4::ScaleUniform(5.0f));
    EXPECT_THROW(effect.SetBonePalette(tooMany), ArgumentError);
    EXPECT_THROW(effect.SetBonePalette(std::span<const Matrix4>()), ArgumentNullError);
    const std::vector<Matrix4> after = effect.GetBonePalette(72);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(SameBits(after[i], full[i])) << i;
    }

    // A shorter palette replaces the first matrices and leaves the rest.
    const Matrix4 shorter[] = {Matrix4::ScaleUniform(2.0f), Matrix4::ScaleUniform(3.0f)};
    effect.SetBonePalette(shorter);
    const std::vector<Matrix4> mixed = effect.GetBonePalette(3);
    EXPECT_TRUE(SameBits(mixed[0], shorter[0]));
    EXPECT_TRUE(SameBits(mixed[1], shorter[1]));
    // Index 2 is the first bone past the shorter palette, so it must still hold the offset of 2
    // written earlier.
    EXPECT_TRUE(SameBits(mixed[2], full[2]));
}

TEST_F(StockEffectEState, ThePaletteReadsBackWhatWasWrittenWithM44SetToOne) {
    StockEffectE effect(device_);
    std::vector<Matrix4> palette;
    for (int i = 0; i < 5; ++i) {
        palette.push_back(Distinct(static_cast<float>(i) * 100.0f));
    }
    effect.SetBonePalette(palette);
    const std::vector<Matrix4> read = effect.GetBonePalette(5);
    ASSERT_EQ(read.size(), 5u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Distinct gives M44 the value i * 100 + 15, yet it reads back as 1. The other fifteen
        // components must return unchanged, so only M44 is replaced in the expectation.
        Matrix4 expected = palette[i];
        expected.M44 = 1.0f;
        EXPECT_TRUE(SameBits(read[i], expected)) << i;
    }
    // One matrix, and the count limits.
    EXPECT_EQ(effect.GetBonePalette(1).size(), 1u);
    EXPECT_THROW(effect.GetBonePalette(0), ArgumentOutOfRangeError);
    EXPECT_THROW(effect.GetBonePalette(73), ArgumentOutOfRangeError);
    EXPECT_THROW(effect.GetBonePalette(-1), ArgumentOutOfRangeError);
}

TEST_F(StockEffectEState, SettersMarkWhatDependsOnThem) {
    using Case = testsupport::SetterCase<StockEffectE>;
    std::vector<Case> cases = testsupport::SharedSetterCases<StockEffectE>(0x13, 0x15);
    // A zero means the setter leaves nothing for PreApply to recompute. Fog is already on in each
    // row, so turning it on again marks nothing, unlike SetBoneInfluences, which marks the
    // technique even for an unchanged count.
    const Case own[] = {
        {"specular", [](StockEffectE& e) { e.SetSpecular(Vec3f(0.5f, 0.5f, 0.5f)); }, 0x00},
        {"shininess", [](StockEffectE& e) { e.SetShininess(4.0f); }, 0x00},
        {"per-pixel", [](StockEffectE& e) { e.SetUsePerPixelLighting(true); }, 0x80},
        {"fog unchanged", [](StockEffectE& e) { e.SetUseFog(true); }, 0x00},
        {"fog end", [](StockEffectE& e) { e.SetFogEnd(9.0f); }, 0x10},
        {"palette", [](StockEffectE& e) { e.SetBonePalette(std::vector<Matrix4>(3, Matrix4::Identity())); }, 0x00},
        {"lighting on", [](StockEffectE& e) { e.SetUseLighting(true); }, 0x00},
    };
    cases.insert(cases.end(), std::begin(own), std::end(own));
    // Fog must be on before the first application; otherwise 0x10 would stay set and the helper's
    // check for a clean start would fail.
    const auto prepare = [](StockEffectE& e) { e.SetUseFog(true); };
    testsupport::ExpectSettersMark<StockEffectE>(device_, cases, OwnBits, prepare, false);
}

TEST_F(StockEffectEState, LightingCannotBeSwitchedOffAndStandardLightingLightsAllThree) {
    StockEffectE effect(device_);
    EXPECT_THROW(effect.SetUseLighting(false), NotSupportedError);
    effect.ApplyStandardLighting();
    EXPECT_TRUE(effect.GetLight2().GetEnabled());
    // The light's colour is in its parameter before any application, whereas EmissiveColor is
    // checked only after PreApply, because emissive and ambient changes wait behind a dirty bit.
    EXPECT_EQ(Param(effect, "DirLight0SpecularColor")->GetVec3(), Vec3f(1.0f, 0.9607844f, 0.8078432f));
    effect.PreApply();
    // Four weights, no fog and more than light 0 on: 4 + 1 + 0 = 5.
    EXPECT_EQ(TechniqueIndex(effect), 5);
    EXPECT_EQ(Param(effect, "EmissiveColor")->GetVec3(), Vec3f(0.05333332f, 0.09882354f, 0.1819608f));
}

TEST_F(StockEffectEState, ACloneCopiesSettingsLightsAndThePalette) {
    StockEffectE effect(device_);
    effect.SetBoneInfluences(1);
    effect.SetUsePerPixelLighting(true);
    effect.SetUseFog(true);
    effect.SetAlpha(0.5f);
    effect.GetLight1().SetEnabled(true);
    effect.GetLight1().SetSpecular(Vec3f(0.0f, 1.0f, 0.0f));
    const Matrix4 bones[] = {Translation(1.0f, 2.0f, 3.0f), Matrix4::ScaleUniform(4.0f)};
    effect.SetBonePalette(bones);
    effect.PreApply();
    // One weight with fog adds nothing, so per-pixel lighting alone gives 12, even though light 1
    // is on.
    ASSERT_EQ(TechniqueIndex(effect), 12);

    auto clone = std::dynamic_pointer_cast<StockEffectE>(effect.Clone());
    ASSERT_TRUE(clone);
    // The clone starts with every bit set although its source was just applied, so its first
    // PreApply has to choose the technique again from the copied settings.
    EXPECT_EQ(clone->GetDirtyBits(), -1);
    EXPECT_EQ(clone->GetBoneInfluences(), 1);
    EXPECT_TRUE(clone->GetUsePerPixelLighting());
    EXPECT_EQ(clone->GetAlpha(), 0.5f);
    EXPECT_TRUE(clone->GetLight1().GetEnabled());
    EXPECT_EQ(clone->GetLight1().GetSpecular(), Vec3f(0.0f, 1.0f, 0.0f));
    const std::vector<Matrix4> palette = clone->GetBonePalette(2);
    EXPECT_TRUE(SameBits(palette[0], bones[0]));
    EXPECT_TRUE(SameBits(palette[1], bones[1]));
    clone->PreApply();
    EXPECT_EQ(TechniqueIndex(*clone), 12);
    // The clone's palette is its own.
    clone->SetBonePalette(std::vector<Matrix4>(1, Matrix4::Identity()));
    EXPECT_TRUE(SameBits(effect.GetBonePalette(1)[0], bones[0]));
}

// Position, normal, texture coordinate, four bone indices and four weights.
struct SkinnedVertex {
    Vec3f Position;
    Vec3f Normal;
    Vec2f TextureCoordinate;
    std::uint8_t Bones[4];
    Vec4f Weights;

    // Builds the layout on first use and hands out the same shared object afterwards. The first
    // number of each element is the field's byte offset: 0, 12, 24, 32 and 36. The last two
    // numbers are the pair by which a vertex shader's input is looked up, (6, 0) for the bones and
    // (7, 0) for the weights.
    static const std::shared_ptr<VertexLayout>& Layout() {
        static const std::shared_ptr<VertexLayout> layout = [] {
            const std::array elements{VertexElementValue(0, 2, 0, 0), VertexElementValue(12, 2, 3, 0),
                                      VertexElementValue(24, 1, 2, 0), VertexElementValue(32, 5, 6, 0),
                                      VertexElementValue(36, 3, 7, 0)};
            return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
        }();
        return layout;
    }
};

// 12 + 12 + 8 + 4 + 16 bytes with no padding. The offsets in Layout are written by hand, so a
// field that is added or resized needs them updated as well.
static_assert(sizeof(SkinnedVertex) == 52);

class StockEffectEOnGl : public testsupport::StockEffectScene {
protected:
    // A self-lit white effect: whatever the lights, a drawn pixel is white.
    std::unique_ptr<StockEffectE> WhiteEffect() {
        auto effect = std::make_unique<StockEffectE>(device_);
        effect->SetTexture(Solid(0xFFFFFFFFu));
        // With no diffuse or specular light, colour comes from emissive times the white texture. A
        // dark pixel therefore means the quad is not there, not that it is unlit.
        effect->SetDiffuse(Vec3f(0.0f, 0.0f, 0.0f));
        effect->SetEmissive(Vec3f(1.0f, 1.0f, 1.0f));
        effect->SetSpecular(Vec3f(0.0f, 0.0f, 0.0f));
        return effect;
    }

    // A quad over the left half of the picture (x -1 to 0) whose vertices all name the same bones
    // and weights.
    static std::vector<SkinnedVertex> LeftQuad(std::array<std::uint8_t, 4> bones, Vec4f weights) {
        std::vector<SkinnedVertex> vertices;
        AddQuad(vertices, -1.0f, -1.0f, 0.0f, 1.0f, 0.0f, [&](float x, float y, float z) {
            return SkinnedVertex{Vec3f(x, y, z), Vec3f(0.0f, 0.0f, 1.0f), Vec2f(0.5f, 0.5f),
                                 {bones[0], bones[1], bones[2], bones[3]}, weights};
        });
        return vertices;
    }

    // Draws over a black picture with the first pass of the selected technique. That technique is
    // fetched before Apply runs, so after changing weights, fog or lighting mode a caller must run
    // PreApply first, or the previously selected technique is drawn.
    void DrawSkinned(StockEffectE& effect, const std::vector<SkinnedVertex>& vertices) {
        device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        effect.GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
        device_->DrawFromArray(0, std::span<const SkinnedVertex>(vertices), 0,
                               static_cast<std::int32_t>(vertices.size() / 3), SkinnedVertex::Layout());
    }

    // Samples one pixel of row 8. The white quad on black gives values near 255 or 0, so the
    // threshold only has to separate the two.
    bool Lit(std::int32_t x) { return Red(Probe(x, 8)) > 200; }
};

TEST_F(StockEffectEOnGl, EveryTechniqueLinksWithThePaletteAndTheBoneInputs) {
    StockEffectE effect(device_);
    // Three weight counts, fog on or off, and three lighting variants: 3 * 2 * 3 = 18.
    ASSERT_EQ(effect.GetTechniques().Count(), 18);
    for (std::int32_t i = 0; i < 18; ++i) {
        const auto& technique = effect.GetTechniques().GetAt(i);
        const auto& pass = technique->GetPasses().GetAt(0);
        EXPECT_TRUE(pass->GetVertexShader()->GetSamplers().empty());
        const auto& program =
            device_->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
        const std::uint32_t name = program->GetProgram();
        EXPECT_NE(program->FindUniform("vs_uniforms"), -1) << technique->GetName();
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1) << technique->GetName();
        // A location of -1 would mean the linked program does not read that input; even the
        // one-weight techniques must keep both bone indices and weights.
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(name, 6, 0), -1) << technique->GetName();
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(name, 7, 0), -1) << technique->GetName();
    }
}

TEST_F(StockEffectEOnGl, EachVertexMovesWithTheWeightedBlendOfItsBones) {
    std::unique_ptr<StockEffectE> effect = WhiteEffect();
    struct Case {
        const char* name;
        std::int32_t weights;
        std::array<std::uint8_t, 4> bones;
        Vec4f blend;
        float shift;  // how far right the left-half quad lands, in clip space
    };
    // Bone 0 stays, bone 1 moves one unit right (half the picture), bone 2 one unit left, the last
    // bone half a unit right.
    std::vector<Matrix4> palette(72, Matrix4::Identity());
    palette[1] = Translation(1.0f, 0.0f, 0.0f);
    palette[2] = Translation(-1.0f, 0.0f, 0.0f);
    palette[71] = Translation(0.5f, 0.0f, 0.0f);
    effect->SetBonePalette(palette);
    // The unused slots name moving bones with nonzero weights where that matters, so reading too
    // many would shift the quad. For the four-weight blend, 0.25 * -1 + 0.25 * 0 + 0 * 0 + 0.5 * 1
    // = 0.25.
    const Case cases[] = {
        {"one weight, bone 0", 1, {0, 1, 1, 1}, Vec4f(1.0f, 1.0f, 1.0f, 1.0f), 0.0f},
        {"one weight, bone 1", 1, {1, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f), 1.0f},
        {"one weight, the last bone", 1, {71, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f), 0.5f},
        // The second weight is read only when two are asked for.
        {"two weights, half and half", 2, {1, 2, 1, 1}, Vec4f(0.5f, 0.5f, 1.0f, 1.0f), 0.0f},
        {"two weights, all on the second", 2, {0, 1, 2, 2}, Vec4f(0.0f, 1.0f, 1.0f, 1.0f), 1.0f},
        {"four weights", 4, {2, 0, 0, 1}, Vec4f(0.25f, 0.25f, 0.0f, 0.5f), 0.25f},
        {"four weights, all on the last", 4, {2, 2, 2, 71}, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 0.5f},
    };
    for (const Case& c : cases) {
        effect->SetBoneInfluences(c.weights);
        // The effect is reused across rows, so the new weight count must select its technique
        // before DrawSkinned fetches it.
        effect->PreApply();
        DrawSkinned(*effect, LeftQuad(c.bones, c.blend));
        for (std::int32_t x = 0; x < Size; ++x) {
            // The column's centre in clip space, with 8 columns to a unit. The quad spans shift -
            // 1 to shift: a shift of 0.25 covers -0.75 to 0.25, which is columns 2 to 9. The
            // shifts used put the edges on column borders, so no centre lies on an edge.
            const float centre = (static_cast<float>(x) + 0.5f) / 8.0f - 1.0f;
            EXPECT_EQ(Lit(x), centre > c.shift - 1.0f && centre < c.shift) << c.name << ", column " << x;
        }
    }
}

TEST_F(StockEffectEOnGl, AnIndexPastThePaletteIsHeldAtItsLastBone) {
    std::unique_ptr<StockEffectE> effect = WhiteEffect();
    std::vector<Matrix4> palette(72, Matrix4::Identity());
    palette[71] = Translation(1.0f, 0.0f, 0.0f);
    effect->SetBonePalette(palette);
    effect->SetBoneInfluences(1);
    effect->PreApply();
    // Index 200 must act as bone 71, which moves the quad one unit right onto columns 8 to 15.
    // Falling back to bone 0 would light column 3 instead.
    DrawSkinned(*effect, LeftQuad({200, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Lit(3));
    EXPECT_TRUE(Lit(12));
}

TEST_F(StockEffectEOnGl, TheSkinnedNormalIsLitInEveryLightingMode) {
    // Bone 1 is a half turn about x: it maps the full-height quad onto itself but turns its normal
    // from +z to -z, away from a light shining toward -z.
    std::vector<Matrix4> palette(2, Matrix4::Identity());
    palette[1] = Matrix4::RotationX(std::numbers::pi_v<float>);
    struct Case {
        const char* name;
        bool perPixel, threeLights;
    };
    // With one weight and no fog these rows select techniques 7, 1 and 13, one from each lighting
    // variant.
    const Case cases[] = {{"one light per vertex", false, false},
                          {"three lights per vertex", false, true},
                          {"per pixel", true, true}};
    for (const Case& c : cases) {
        StockEffectE effect(device_);
        effect.SetTexture(Solid(0xFFFFFFFFu));
        effect.SetSpecular(Vec3f(0.0f, 0.0f, 0.0f));
        effect.SetUsePerPixelLighting(c.perPixel);
        effect.GetLight0().SetDirection(Vec3f(0.0f, 0.0f, -1.0f));
        effect.GetLight0().SetDiffuse(Vec3f(1.0f, 1.0f, 1.0f));
        effect.GetLight1().SetEnabled(c.threeLights);
        effect.GetLight2().SetEnabled(c.threeLights);
        effect.SetBonePalette(palette);
        effect.SetBoneInfluences(1);
        effect.PreApply();
        DrawSkinned(effect, LeftQuad({0, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f)));
        // Bone 0 leaves the normal at +z, straight against the light, so the white texture shows
        // at full strength.
        EXPECT_GE(Red(Probe(3, 8)), 254) << c.name;
        DrawSkinned(effect, LeftQuad({1, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f)));
        EXPECT_LE(Red(Probe(3, 8)), 1) << c.name;
        // Drawn at all: the emissive colour shows where the light does not reach.
        effect.SetEmissive(Vec3f(0.0f, 0.0f, 1.0f));
        // No PreApply is needed in between: the emissive colour does not affect the technique, and
        // applying the pass brings the new value to the shader.
        DrawSkinned(effect, LeftQuad({1, 0, 0, 0}, Vec4f(1.0f, 0.0f, 0.0f, 0.0f)));
        EXPECT_EQ(Blue(Probe(3, 8)), 255) << c.name;
    }
}

}  // namespace
