/*
 * Checks StockEffectA from two sides: how settings become dirty bits, parameter values and a
 * technique index, and what its shaders then put on screen. The state tests run setters, then
 * PreApply, then read back, because derived values such as the fog and alpha test vectors are
 * right only after PreApply. The dirty mask links the steps: a setter raises bits, PreApply does
 * the marked work and clears what it has done. The drawing tests never call PreApply themselves;
 * they go through the scene's Draw and compare probed pixels, clearing before a redraw so that old
 * pixels cannot answer for new ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/StockEffectA.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/PosUvVertex.h"
#include "tests/framework/graphics/StockEffectChecks.h"
#include "tests/framework/graphics/StockEffectScene.h"
#include "tests/support/TestDevice.h"

using namespace fw;
using testsupport::ExpectVec4;
using testsupport::Param4;
using testsupport::TechniqueIndex;

namespace {

// The bits StockEffectA consumes; 0x02 and 0x04 belong to the lit effects and stay set.
constexpr std::int32_t OwnBits = 0xF9;

class StockEffectAState : public testsupport::StockEffectStateTest {};

// A new effect starts with the whole mask set (-1), so PreApply treats nothing as up to date. Fog
// being off moves the index from 0 to 1. The expected AlphaTest vector is what compare 6 gives
// with reference 0: threshold 0 + 1/510, then -1 for alpha below it and 1 for alpha above it.
TEST_F(StockEffectAState, TheFirstApplicationUploadsTheDefaultsAndChoosesTechniqueOne) {
    StockEffectA effect(device_);
    EXPECT_EQ(effect.GetDirtyBits(), -1);
    EXPECT_EQ(TechniqueIndex(effect), 0);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
    const Matrix4 wvp = effect.GetParameters()->FindByName("WorldViewProj")->GetMatrix();
    const Matrix4 identity = Matrix4::Identity();
    // This is a bytewise comparison, stricter than float equality: a negative zero anywhere in the
    // product would fail here although it equals zero.
    EXPECT_EQ(std::memcmp(&wvp, &identity, sizeof(Matrix4)), 0);
    ExpectVec4(Param4(effect, "FogVector"), 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectVec4(Param4(effect, "DiffuseColor"), 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectVec4(Param4(effect, "AlphaTest"), 1.0f / 510.0f, 0.0f, -1.0f, 1.0f);
    // Fog is off, so the fog vector stays marked for when it is switched on.
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x10);
    EXPECT_EQ(effect.GetFogColor(), Vec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(StockEffectAState, SettersMarkWhatDependsOnThem) {
    using Case = testsupport::SetterCase<StockEffectA>;
    // 0x11 is the WorldViewProj bit 0x01 together with the fog vector bit 0x10; moving the object
    // or the eye invalidates both.
    std::vector<Case> cases = testsupport::SharedSetterCases<StockEffectA>(0x11, 0x11);
    // The last column is the mask a setter must leave behind. 0x00 means that it gives PreApply no
    // work in these bits, either because the value did not change or because the setting does not
    // pass through the mask.
    const Case own[] = {
        {"fog unchanged", [](StockEffectA& e) { e.SetUseFog(true); }, 0x00},
        {"fog start", [](StockEffectA& e) { e.SetFogStart(3.0f); }, 0x10},
        {"fog end", [](StockEffectA& e) { e.SetFogEnd(30.0f); }, 0x10},
        {"fog colour", [](StockEffectA& e) { e.SetFogColor(Vec3f(1.0f, 0.0f, 0.0f)); }, 0x00},
        {"texture", [](StockEffectA& e) { e.SetTexture(nullptr); }, 0x00},
        {"vertex colour unchanged", [](StockEffectA& e) { e.SetUseVertexColor(false); }, 0x00},
        {"vertex colour", [](StockEffectA& e) { e.SetUseVertexColor(true); }, 0x80},
        {"compare", [](StockEffectA& e) { e.SetAlphaCompare(6); }, 0x40},
        {"reference", [](StockEffectA& e) { e.SetAlphaReference(10); }, 0x40},
    };
    cases.insert(cases.end(), std::begin(own), std::end(own));
    // Fog must be on before the cases run. With fog off PreApply leaves 0x10 set, and the rows
    // that expect 0x10, or expect its absence, would prove nothing. The "fog unchanged" row also
    // relies on it.
    const auto prepare = [](StockEffectA& e) { e.SetUseFog(true); };
    testsupport::ExpectSettersMark<StockEffectA>(device_, cases, OwnBits, prepare, true);
}

// Fog depends on view-space depth, which world and view decide between them, while the projection
// enters only the WorldViewProj product. The test holds PreApply to that split, so a projection
// change costs one upload and not two.
TEST_F(StockEffectAState, ProjectionAloneLeavesTheFogVectorWhileWorldAndViewRedoIt) {
    StockEffectA effect(device_);
    effect.SetUseFog(true);
    effect.PreApply();
    const auto fog = effect.GetParameters()->FindByName("FogVector");
    const auto wvp = effect.GetParameters()->FindByName("WorldViewProj");
    // A parameter's state key grows when the parameter is written. Comparing keys therefore shows
    // whether PreApply uploaded again, which comparing values could not show if the new value
    // equalled the old one.
    std::uint64_t fogKey = fog->GetStateKey();
    std::uint64_t wvpKey = wvp->GetStateKey();
    effect.SetProjection(Matrix4::ScaleUniform(0.5f));
    effect.PreApply();
    EXPECT_EQ(fog->GetStateKey(), fogKey);
    EXPECT_GT(wvp->GetStateKey(), wvpKey);
    // The world matrix keeps its translation when the view gets the same one in the second round,
    // so the combined M43 ends at -8. With fog from 0 to 1 the scale is 1 / (0 - 1) = -1, which
    // turns M33 = 1 into -1 and -8 into 8.
    for (const bool world : {true, false}) {
        fogKey = fog->GetStateKey();
        wvpKey = wvp->GetStateKey();
        Matrix4 moved = Matrix4::Identity();
        moved.M43 = -4.0f;
        world ? effect.SetWorld(moved) : effect.SetView(moved);
        effect.PreApply();
        EXPECT_GT(fog->GetStateKey(), fogKey);
        EXPECT_GT(wvp->GetStateKey(), wvpKey);
    }
    // World and view both move by -4 along z: fog 0..1 over z' + 0 / (0 - 1).
    ExpectVec4(fog->GetVec4(), 0.0f, 0.0f, -1.0f, 8.0f);
}

// The index is a sum: 1 when fog is off, 2 when vertex colour is on, and 4 when the compare value
// is 4 or 7. No fog, vertex colour and compare 4 give 1 + 2 + 4 = 7.
TEST_F(StockEffectAState, TheTechniqueFollowsFogVertexColourAndTheKindOfAlphaTest) {
    struct Case {
        bool fog, vertexColor;
        std::int32_t compare;
        std::int32_t technique;
    };
    // The last row group covers the remaining paths: 0 and 1 are no equality tests, and the
    // out-of-range values -3 and 8 must not select the upper four techniques either.
    const Case cases[] = {
        {true, false, 6, 0}, {false, false, 6, 1}, {true, true, 6, 2},  {false, true, 6, 3},
        {true, false, 4, 4}, {false, false, 7, 5}, {true, true, 7, 6},  {false, true, 4, 7},
        {false, false, 0, 1}, {false, false, -3, 1}, {false, false, 8, 1}, {true, false, 1, 0},
    };
    for (const Case& c : cases) {
        // A new effect for each row keeps a technique cached by an earlier row from hiding a wrong
        // choice.
        StockEffectA effect(device_);
        effect.SetUseFog(c.fog);
        effect.SetUseVertexColor(c.vertexColor);
        effect.SetAlphaCompare(c.compare);
        effect.PreApply();
        EXPECT_EQ(TechniqueIndex(effect), c.technique) << c.fog << c.vertexColor << ' ' << c.compare;
    }
}

// X is the threshold and Y a tolerance that is non-zero only for the equality tests 4 and 7. Z
// applies to alpha below the threshold, or within the tolerance, and W to the rest; a negative
// number there drops the pixel. Compare 0 has 1 on both sides and keeps everything, compare 1 has
// -1 on both sides and drops everything.
TEST_F(StockEffectAState, TheAlphaTestVectorEncodesEachCompareFunction) {
    const float ref = 128.0f / 255.0f;
    // Half a step of the 8-bit scale puts the threshold between two alpha values. For compare 6
    // and reference 128 it is 128.5/255, so alpha 128 is dropped and 129 is kept.
    const float d = 1.0f / 510.0f;
    struct Case {
        std::int32_t compare;
        Vec4f vector;
    };
    // The values -1 and 99 lie outside the known compare functions and get the same vector as 0,
    // which lets every pixel pass.
    const Case cases[] = {
        {0, {0, 0, 1, 1}},         {1, {0, 0, -1, -1}},       {2, {ref - d, 0, 1, -1}}, {3, {ref + d, 0, 1, -1}},
        {4, {ref, d, 1, -1}},      {5, {ref - d, 0, -1, 1}},  {6, {ref + d, 0, -1, 1}}, {7, {ref, d, -1, 1}},
        {-1, {0, 0, 1, 1}},        {99, {0, 0, 1, 1}},
    };
    StockEffectA effect(device_);
    // The reference is set once and has to survive the compare changes in the loop, since each new
    // vector is computed from both settings.
    effect.SetAlphaReference(128);
    for (const Case& c : cases) {
        effect.SetAlphaCompare(c.compare);
        effect.PreApply();
        ExpectVec4(Param4(effect, "AlphaTest"), c.vector.X, c.vector.Y, c.vector.Z, c.vector.W,
                   std::to_string(c.compare));
    }
    effect.SetAlphaReference(255);
    effect.SetAlphaCompare(2);
    effect.PreApply();
    // An exact match pins the float rounding of 1 - 1/510. The true quotient lies almost midway
    // between two floats, so reordering the arithmetic can land on the neighbour and fail here.
    EXPECT_EQ(Param4(effect, "AlphaTest").X, 0.998039186f);
}

// Whether the alpha test is an equality test is worked out while PreApply rebuilds the AlphaTest
// vector. That step has to come before the technique choice and be able to request it, or the draw
// right after the setter would still use the old shader.
TEST_F(StockEffectAState, SwitchingToAnEqualityTestChangesTechniqueInTheSameApplication) {
    StockEffectA effect(device_);
    effect.PreApply();
    ASSERT_EQ(TechniqueIndex(effect), 1);
    effect.SetAlphaCompare(4);
    // The setter marks only the alpha test bit, so the move from technique 1 to 5 can come only
    // from PreApply itself.
    EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 5);
    // Going from 4 to 7 stays within the equality group and keeps index 5; compare 5 then leaves
    // the group and returns to 1.
    effect.SetAlphaCompare(7);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 5);
    effect.SetAlphaCompare(5);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
}

// Red is 0.5 * 0.5 = 0.25, green 1 * 0.5 = 0.5 and blue 0.25 * 0.5 = 0.125; alpha itself stays in
// W.
TEST_F(StockEffectAState, AMaterialColourIsPremultipliedByAlpha) {
    StockEffectA effect(device_);
    effect.SetDiffuse(Vec3f(0.5f, 1.0f, 0.25f));
    effect.SetAlpha(0.5f);
    effect.PreApply();
    ExpectVec4(Param4(effect, "DiffuseColor"), 0.25f, 0.5f, 0.125f, 0.5f);
}

TEST_F(StockEffectAState, ACloneCopiesTheSettingsAndChoosesItsTechniqueAgain) {
    StockEffectA effect(device_);
    effect.SetUseFog(true);
    effect.SetUseVertexColor(true);
    effect.SetAlphaCompare(7);
    effect.SetAlphaReference(200);
    effect.SetDiffuse(Vec3f(0.5f, 0.5f, 0.5f));
    effect.SetAlpha(0.25f);
    effect.SetFogStart(2.0f);
    effect.SetFogEnd(20.0f);
    effect.SetWorld(Matrix4::ScaleUniform(3.0f));
    effect.PreApply();
    // Fog on adds 0, vertex colour 2 and the equality compare 4, so the source effect sits at 6
    // before it is cloned.
    ASSERT_EQ(TechniqueIndex(effect), 6);

    auto clone = std::dynamic_pointer_cast<StockEffectA>(effect.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsClone());
    // A clone takes over the settings but none of the finished work: its full mask makes its own
    // first PreApply derive everything again.
    EXPECT_EQ(clone->GetDirtyBits(), -1);
    EXPECT_TRUE(clone->GetUseFog());
    EXPECT_TRUE(clone->GetUseVertexColor());
    EXPECT_EQ(clone->GetAlphaCompare(), 7);
    EXPECT_EQ(clone->GetAlphaReference(), 200);
    EXPECT_EQ(clone->GetAlpha(), 0.25f);
    EXPECT_EQ(clone->GetFogEnd(), 20.0f);
    EXPECT_EQ(clone->GetWorld().M11, 3.0f);
    clone->PreApply();
    EXPECT_EQ(TechniqueIndex(*clone), 6);
    // With world scale 3 and fog from 2 to 20 the factor is 1 / (2 - 20) = -1/18, so both effects
    // should hold Z = 3 * -1/18 = -1/6 and W = 2 * -1/18 = -1/9.
    ExpectVec4(Param4(*clone, "FogVector"), Param4(effect, "FogVector").X, Param4(effect, "FogVector").Y,
               Param4(effect, "FogVector").Z, Param4(effect, "FogVector").W);
    // The models set matrices through the shared interface.
    EffectMatrices& matrices = *clone;
    // The call through the base interface must reach the same setter as a direct call. A version
    // that only stored the matrix would leave the mask at 0, since PreApply has just consumed it,
    // and later draws would keep the old view.
    matrices.SetView(Matrix4::ScaleUniform(2.0f));
    EXPECT_EQ(clone->GetView().M22, 2.0f);
    EXPECT_EQ(clone->GetDirtyBits() & OwnBits, 0x11);
}

class StockEffectAOnGl : public testsupport::StockEffectScene {};

// Asking the program table for each shader pair forces a link. A location of -1 means that the
// linked program has no such active uniform or input, which also happens when the shader declares
// one without using it.
TEST_F(StockEffectAOnGl, EveryTechniqueLinksWithItsUniformsAndInputs) {
    StockEffectA effect(device_);
    ASSERT_EQ(effect.GetTechniques().Count(), 8);
    for (const auto& technique : effect.GetTechniques()) {
        const auto& pass = technique->GetPasses().GetAt(0);
        EXPECT_TRUE(pass->GetPixelShader()->GetSamplers().size() == 1);
        EXPECT_TRUE(pass->GetVertexShader()->GetSamplers().empty());
        const auto& program =
            device_->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
        EXPECT_NE(program->FindUniform("vs_uniforms"), -1) << technique->GetName();
        EXPECT_NE(program->FindUniform("ps_uniforms"), -1) << technique->GetName();
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1) << technique->GetName();
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(program->GetProgram(), 0, 0), -1);
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(program->GetProgram(), 2, 0), -1);
    }
}

TEST_F(StockEffectAOnGl, TheAlphaTestDiscardsPixelsBelowTheReference) {
    StockEffectA effect(device_);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    // The halves differ only in vertex alpha. With vertex colour off both would arrive with the
    // same alpha and no case could separate them.
    effect.SetUseVertexColor(true);
    effect.SetAlphaReference(128);
    // Left half alpha 0x40, right half 0xC0; white vertex colours, so kept pixels are bright.
    std::vector<PosColorUvVertex> vertices;
    for (const auto& [x0, x1, alpha] : {std::tuple{-1.0f, 0.0f, 0x40u}, std::tuple{0.0f, 1.0f, 0xC0u}}) {
        const PackedColor colour(alpha << 24 | 0x00FFFFFFu);
        AddQuad(vertices, x0, -1.0f, x1, 1.0f, 0.0f,
                [&](float x, float y, float z) { return PosColorUvVertex(Vec3f(x, y, z), colour, Vec2f(0.5f, 0.5f)); });
    }
    struct Case {
        std::int32_t compare;
        bool leftKept, rightKept;
    };
    const Case cases[] = {{6, false, true}, {2, true, false}, {4, false, false}, {7, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        // Without this clear a discarded pixel would still show the colour kept by the previous
        // case.
        device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        effect.SetAlphaCompare(c.compare);
        Draw(effect, vertices);
        EXPECT_EQ(Red(Probe(3, 8)) > 0, c.leftKept) << c.compare;
        EXPECT_EQ(Red(Probe(12, 8)) > 0, c.rightKept) << c.compare;
    }
    // Equal keeps exactly the reference (within half a step of the 8-bit scale).
    device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // Alpha 0x40 now matches the reference within 1/510, while 0xC0 is half the scale away.
    effect.SetAlphaReference(0x40);
    effect.SetAlphaCompare(4);
    Draw(effect, vertices);
    EXPECT_GT(Red(Probe(3, 8)), 0);
    EXPECT_EQ(Red(Probe(12, 8)), 0);
}

TEST_F(StockEffectAOnGl, FogBlendsTowardTheFogColourWithDistance) {
    StockEffectA effect(device_);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    effect.SetDiffuse(Vec3f(1.0f, 0.0f, 0.0f));
    effect.SetFogColor(Vec3f(0.0f, 0.0f, 1.0f));
    effect.SetUseFog(true);
    effect.SetFogStart(0.0f);
    effect.SetFogEnd(100.0f);
    // The near and far distances 0 and 100 take in both quads, and with an identity view a quad at
    // z = -10 is 10 units from the eye.
    effect.SetProjection(Matrix4::OrthographicBounds(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 100.0f));
    // Left quad 10 units away (fog 0.1), right quad 90 units away (fog 0.9).
    std::vector<PosUvVertex> vertices;
    const auto make = [](float x, float y, float z) { return PosUvVertex(Vec3f(x, y, z), Vec2f(0.5f, 0.5f)); };
    AddQuad(vertices, -1.0f, -1.0f, 0.0f, 1.0f, -10.0f, make);
    AddQuad(vertices, 0.0f, -1.0f, 1.0f, 1.0f, -90.0f, make);
    Draw(effect, vertices);
    const std::uint32_t near = Probe(3, 8);
    const std::uint32_t far = Probe(12, 8);
    // The near quad keeps 0.9 of its red, 0.9 * 255 = 229.5, and takes 0.1 of the blue fog, 25.5.
    // The far quad has the shares swapped.
    EXPECT_NEAR(Red(near), 230, 2);
    EXPECT_NEAR(Blue(near), 25, 2);
    EXPECT_NEAR(Red(far), 25, 2);
    EXPECT_NEAR(Blue(far), 230, 2);
    EXPECT_EQ(Green(near), 0);

    // Fog switched off: the far quad shows its own colour.
    effect.SetUseFog(false);
    device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    Draw(effect, vertices);
    EXPECT_EQ(Red(Probe(12, 8)), 255);
    EXPECT_EQ(Blue(Probe(12, 8)), 0);
}

// OpenGL counts rows from the bottom, so vertex positions are adjusted by a uniform that has to
// suit the target in use. The test draws only the top half, because a full quad would look the
// same upside down.
TEST_F(StockEffectAOnGl, ThePositionFixUpKeepsTheTopUpInTheBackBufferAndInRenderTargets) {
    StockEffectA effect(device_);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    std::vector<PosUvVertex> topHalf;
    AddQuad(topHalf, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f,
            [](float x, float y, float z) { return PosUvVertex(Vec3f(x, y, z), Vec2f(0.5f, 0.5f)); });
    Draw(effect, topHalf);
    EXPECT_EQ(Red(Probe(8, 2)), 255);
    EXPECT_EQ(Red(Probe(8, 13)), 0);

    // Into a render target the rows must land where the sprite batch puts the top of the picture.
    const auto effectTarget = std::make_shared<OffscreenTarget2D>(device_, Size, Size);
    device_->BindTarget(effectTarget);
    device_->Clear(3, Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    Draw(effect, topHalf);
    // QuadBatch addresses pixels from the top, so its half-filled target is the reference for
    // which stored rows count as the top.
    const auto spriteTarget = std::make_shared<OffscreenTarget2D>(device_, Size, Size);
    device_->BindTarget(spriteTarget);
    device_->Clear(PackedColor(0xFF000000u));
    {
        QuadBatch batch(device_, 16);
        batch.Begin();
        batch.DrawToRectangleWhole(Solid(0xFFFFFFFFu), IntRect{0, 0, Size, Size / 2}, PackedColor(0xFFFFFFFFu));
        batch.End();
    }
    device_->BindTarget(nullptr);
    std::vector<std::uint32_t> fromEffect(Size * Size);
    std::vector<std::uint32_t> fromSprites(Size * Size);
    effectTarget->ReadData(std::span<std::uint32_t>(fromEffect));
    spriteTarget->ReadData(std::span<std::uint32_t>(fromSprites));
    // One row from each half is compared between the two targets instead of with a fixed colour,
    // so the test does not depend on how a target stores its rows.
    for (const std::int32_t row : {1, 14}) {
        EXPECT_EQ(fromEffect[static_cast<std::size_t>(row * Size + 8)], fromSprites[static_cast<std::size_t>(row * Size + 8)])
            << row;
    }
    // Two blank targets would agree as well; this line demands that the effect's halves really
    // differ.
    EXPECT_NE(fromEffect[1 * Size + 8], fromEffect[14 * Size + 8]);
}

}  // namespace
