/*
 * Calls the StockEffectMath functions directly on parameters built in memory, so no render device
 * or GL context is created. A typical test builds its parameters, runs one update and reads the
 * stored values back. Dirty-bit updates return the bits they did not handle, and a parameter's
 * state key tells whether it was written at all. Expected values are compared exactly, which pins
 * down where the functions round. In the fog fixture the world-view matrix outlives a single call,
 * so what one update leaves there feeds the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/math/Vec4f.h"

using namespace fw;

namespace {

// The storage is rows * columns zeroed floats, 16 for a 4 x 4 matrix. A parameter that nothing has
// written therefore reads as zero, which the lighting test relies on.
std::shared_ptr<EffectParam> Param(std::int32_t paramClass, std::int32_t rows, std::int32_t columns) {
    return std::make_shared<EffectParam>(paramClass, EffectParam::Float, "p", rows, columns, "", nullptr, nullptr,
                                         nullptr, std::vector<float>(static_cast<std::size_t>(rows * columns)));
}

std::shared_ptr<EffectParam> Vector(std::int32_t columns) { return Param(EffectParam::Vector, 1, columns); }
std::shared_ptr<EffectParam> MatrixParam() { return Param(EffectParam::MatrixClass, 4, 4); }

// EXPECT_EQ on floats is plain equality with no tolerance, so a result that is one rounding step
// off fails.
void ExpectVec4(const Vec4f& actual, float x, float y, float z, float w) {
    EXPECT_EQ(actual.X, x);
    EXPECT_EQ(actual.Y, y);
    EXPECT_EQ(actual.Z, z);
    EXPECT_EQ(actual.W, w);
}

void ExpectVec3(const Vec3f& actual, float x, float y, float z) {
    EXPECT_EQ(actual.X, x);
    EXPECT_EQ(actual.Y, y);
    EXPECT_EQ(actual.Z, z);
}

// The offset sits in the fourth row, the layout for row vectors, so products read left to right:
// world, then view, then projection.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m = Matrix4::Identity();
    m.M41 = x;
    m.M42 = y;
    m.M43 = z;
    return m;
}

class WorldViewProjAndFog : public ::testing::Test {
protected:
    std::shared_ptr<EffectParam> wvp_ = MatrixParam();
    std::shared_ptr<EffectParam> fog_ = Vector(4);
    // Translation and scale do not commute, so the order shows: world x view gives M43 = -10 * 2 =
    // -20, while view x world would leave it at -10.
    Matrix4 world_ = Translation(0.0f, 0.0f, -10.0f);
    Matrix4 view_ = Matrix4::ScaleUniform(2.0f);
    Matrix4 projection_ = Translation(1.0f, 0.0f, 0.0f);
    // Passed to every Run and kept between them. A call with bit 0x01 refills it, and a call that
    // only computes fog reads what is already here.
    Matrix4 worldView_;

    // Fog always runs from 0 to 100 here. The result is the set of bits still to be handled, not
    // the bits that were.
    std::int32_t Run(std::int32_t bits, bool fogOn) {
        return StockEffectMath::UpdateWorldViewProjAndFog(bits, world_, view_, projection_, worldView_, fogOn, 0.0f,
                                                          100.0f, *wvp_, *fog_);
    }
};

TEST_F(WorldViewProjAndFog, ConsumesOnlyTheBitsItHandles) {
    struct Case {
        std::int32_t bits;
        bool fogOn;
        std::int32_t left;
        bool writesMatrix, writesFog;
    };
    // Three bits matter: 0x01 for the matrix, 0x10 for the fog vector and 0x20 for the fog switch,
    // together 0x31. 0xCE is the rest of the low byte and must come back whole, and -1 does the
    // same check over all 32 bits.
    const Case cases[] = {
        {0x31, true, 0x00, true, true},
        // Fog off handles the switch only: the vector is computed once fog is back on.
        {0x30, false, 0x10, false, true},
        {0x10, false, 0x10, false, false},
        {0x10, true, 0x00, false, true},
        {0x20, true, 0x00, false, true},
        {0x01, true, 0x00, true, false},
        {0xCE, true, 0xCE, false, false},
        {-1, true, ~0x31, true, true},
    };
    for (const Case& c : cases) {
        // The parameters are shared by all cases, so both keys are read afresh before each run.
        // Comparing values would miss a write that stores what is already there: the 0x20 case
        // computes the same fog vector as the 0x10 case before it.
        const std::uint64_t wvpKey = wvp_->GetStateKey();
        const std::uint64_t fogKey = fog_->GetStateKey();
        EXPECT_EQ(Run(c.bits, c.fogOn), c.left) << c.bits;
        EXPECT_EQ(wvp_->GetStateKey() != wvpKey, c.writesMatrix) << c.bits;
        EXPECT_EQ(fog_->GetStateKey() != fogKey, c.writesFog) << c.bits;
    }
}

TEST_F(WorldViewProjAndFog, ComposesWorldViewProjectionAndTheFogVectorFromWorldView) {
    // A perspective-like projection, so that the order of the products and a transposition show.
    projection_ = Matrix4();
    projection_.M11 = 0.5f;
    projection_.M22 = 0.25f;
    projection_.M33 = -1.0f;
    // M34 and M43 differ, so a transposed result cannot pass for the right one.
    projection_.M34 = -1.0f;
    projection_.M43 = -2.0f;
    Run(0x31, true);
    // Worked out by hand: world x view is 2 on the diagonal with M43 -20 (and M44 1); times the
    // projection gives rows (1 0 0 0), (0 0.5 0 0), (0 0 -2 -2), (0 0 18 20).
    Matrix4 expected;
    expected.M11 = 1.0f;
    expected.M22 = 0.5f;
    expected.M33 = -2.0f;
    expected.M34 = -2.0f;
    expected.M43 = 18.0f;
    expected.M44 = 20.0f;
    EXPECT_TRUE(wvp_->GetMatrix() == expected);
    // Run fills worldView_ as well as the parameter, and the fog vector is taken from it: z scale
    // 2 / -100 = -0.02, and fourth value -20 / -100. The literal expected for the latter is the
    // float one step below 0.2f, so 0.2f would not match.
    EXPECT_EQ(worldView_.M43, -20.0f);
    // z' = 2z - 20 in view space; the fog factor (z' + 0) / (0 - 100).
    ExpectVec4(fog_->GetVec4(), 0.0f, 0.0f, -0.02f, 0.19999998807907104f);

    // Switching fog off stores a zero vector, which makes the fog factor 0 at any depth.
    Run(0x30, false);
    ExpectVec4(fog_->GetVec4(), 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(WorldViewProjAndFog, WithoutTheMatrixBitTheFogUsesTheWorldViewOfAnEarlierCall) {
    // Only this matrix can give the expected result: M33 = 1 yields 1 / -100 = -0.01 and M43 = -50
    // yields 0.5. A recomputed world x view would give -0.02 and about 0.2.
    worldView_ = Translation(0.0f, 0.0f, -50.0f);
    Run(0x10, true);
    ExpectVec4(fog_->GetVec4(), 0.0f, 0.0f, -0.01f, 0.5f);
}

TEST(StockEffectMath, FogVectorCasesAreExactToTheBit) {
    auto fog = Vector(4);
    Matrix4 worldView = Matrix4::Identity();
    // With start equal to end the usual scale would divide by zero. The vector becomes (0, 0, 0,
    // 1) instead, full fog whatever the position.
    StockEffectMath::UpdateFogVector(worldView, 5.0f, 5.0f, *fog);
    ExpectVec4(fog->GetVec4(), 0.0f, 0.0f, 0.0f, 1.0f);
    StockEffectMath::UpdateFogVector(worldView, 0.0f, 100.0f, *fog);
    ExpectVec4(fog->GetVec4(), 0.0f, 0.0f, -0.01f, 0.0f);

    // The scale and the fourth value are formed in double and rounded once; single precision
    // throughout would give -0.20408165 and 1.857143.
    worldView = Translation(0.0f, 0.0f, -11.3f);
    // The scale is 1 / (2.2 - 7.1), about -0.20408, and the fourth value (-11.3 + 2.2) / -4.9,
    // about 1.85714. An M33 other than 1 shows that the third value is M33 times the already
    // rounded scale.
    worldView.M33 = 0.7f;
    StockEffectMath::UpdateFogVector(worldView, 2.2f, 7.1f, *fog);
    const Vec4f v = fog->GetVec4();
    EXPECT_EQ(v.Z, 0.7f * -0.20408163964748383f);
    EXPECT_EQ(v.W, 1.8571429252624512f);
}

TEST(StockEffectMath, LightingMatricesAndEyePosition) {
    auto world = MatrixParam();
    auto inverseTranspose = MatrixParam();
    auto eye = Vector(3);
    const Matrix4 scaled = Matrix4::ScaleUniform(2.0f);

    // 0x8D contains 0x04 but not 0x02, so only the eye position is handled and 0x89 remains. The
    // world parameter keeps its initial zero; a write would have put 2 in M11.
    EXPECT_EQ(StockEffectMath::UpdateLightingMatrices(0x8D, scaled, Matrix4::Identity(), *world, *inverseTranspose,
                                                      *eye),
              0x89);
    ExpectVec3(eye->GetVec3(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(world->GetMatrix().M11, 0.0f);

    // Both bits are handled now. The eye is the translation of the inverse view, hence the flipped
    // signs, and the inverse of a scale by 2 has 0.5 on the diagonal with M44 still 1.
    EXPECT_EQ(StockEffectMath::UpdateLightingMatrices(0x06, scaled, Translation(-1.0f, -2.0f, -3.0f), *world,
                                                      *inverseTranspose, *eye),
              0x00);
    EXPECT_EQ(world->GetMatrix().M22, 2.0f);
    EXPECT_EQ(inverseTranspose->GetMatrix().M22, 0.5f);
    EXPECT_EQ(inverseTranspose->GetMatrix().M44, 1.0f);
    ExpectVec3(eye->GetVec3(), 1.0f, 2.0f, 3.0f);

    // A singular world is not an error: its inverse is simply not finite.
    Matrix4 flat = Matrix4::Identity();
    // Flattening z makes the determinant 0, so the inverse has nothing finite to divide by.
    flat.M33 = 0.0f;
    EXPECT_NO_THROW(StockEffectMath::UpdateLightingMatrices(0x02, flat, Matrix4::Identity(), *world,
                                                            *inverseTranspose, *eye));
    EXPECT_FALSE(std::isfinite(inverseTranspose->GetMatrix().M11));
}

TEST(StockEffectMath, MaterialColorsArePremultipliedAndRoundedOnce) {
    auto diffuse = Vector(4);
    auto emissive = Vector(3);
    StockEffectMath::UpdateMaterialColor(false, 0.5f, Vec3f(1, 1, 1), Vec3f(0, 0, 0), Vec3f(1, 1, 1), *diffuse,
                                         *emissive);
    ExpectVec4(diffuse->GetVec4(), 0.5f, 0.5f, 0.5f, 0.5f);
    const std::uint64_t untouched = emissive->GetStateKey();

    const Vec3f d(0.3f, 0.6f, 0.9f);
    const Vec3f e(0.05f, 0.15f, 0.25f);
    const Vec3f a(0.1f, 0.2f, 0.3f);
    // Without lighting the emissive colour is folded into diffuse, for red (0.3 + 0.05) * 0.7 =
    // 0.245, and the ambient colour plays no part. The emissive parameter must not even be
    // rewritten, hence the key check.
    StockEffectMath::UpdateMaterialColor(false, 0.7f, d, e, a, *diffuse, *emissive);
    EXPECT_EQ(emissive->GetStateKey(), untouched);
    // (d + e) * alpha in double; single precision would give 0.24500002 and 0.52499998.
    ExpectVec4(diffuse->GetVec4(), 0.24500000476837158f, 0.5250000357627869f, 0.8049999475479126f, 0.7f);

    // With lighting the two are kept apart: diffuse is d * alpha alone, and emissive takes the
    // ambient share, for red (0.3 * 0.1 + 0.05) * 0.7 = 0.056.
    StockEffectMath::UpdateMaterialColor(true, 0.7f, d, e, a, *diffuse, *emissive);
    ExpectVec4(diffuse->GetVec4(), 0.3f * 0.7f, 0.6f * 0.7f, 0.9f * 0.7f, 0.7f);
    // (d * ambient + e) * alpha in double; single precision would give 0.055999998 for red.
    ExpectVec3(emissive->GetVec3(), 0.0560000017285347f, 0.18900001049041748f, 0.36399999260902405f);
}

TEST(StockEffectMath, TheThreeLightRigSetsEveryLightAndReturnsItsAmbient) {
    // Three parameters per light, in the order direction, diffuse, specular, so light i owns
    // params[i * 3] to params[i * 3 + 2]. The loop at the end depends on this order.
    std::vector<std::shared_ptr<EffectParam>> params;
    for (int i = 0; i < 9; ++i) {
        params.push_back(Vector(3));
    }
    EffectDirLight light0(params[0], params[1], params[2], nullptr);
    EffectDirLight light1(params[3], params[4], params[5], nullptr);
    EffectDirLight light2(params[6], params[7], params[8], nullptr);
    // The ambient colour belongs to no single light, so it is returned for the caller to store.
    const Vec3f ambient = StockEffectMath::ApplyThreeLightRig(light0, light1, light2);
    ExpectVec3(ambient, 0.05333332f, 0.09882354f, 0.1819608f);

    struct Expected {
        const EffectDirLight* light;
        Vec3f direction, diffuse, specular;
    };
    const Expected expected[] = {
        {&light0, Vec3f(-0.5265408f, -0.5735765f, -0.6275069f), Vec3f(1.0f, 0.9607844f, 0.8078432f),
         Vec3f(1.0f, 0.9607844f, 0.8078432f)},
        {&light1, Vec3f(0.7198464f, 0.3420201f, 0.6040227f), Vec3f(0.9647059f, 0.7607844f, 0.4078432f),
         Vec3f(0.0f, 0.0f, 0.0f)},
        {&light2, Vec3f(0.4545195f, -0.7660444f, 0.4545195f), Vec3f(0.3231373f, 0.3607844f, 0.3937255f),
         Vec3f(0.3231373f, 0.3607844f, 0.3937255f)},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        EXPECT_TRUE(e.light->GetEnabled()) << i;
        // Each value is checked twice, through the light's getter and in the parameter behind it,
        // because a light can remember a colour that its parameter does not hold.
        ExpectVec3(e.light->GetDirection(), e.direction.X, e.direction.Y, e.direction.Z);
        ExpectVec3(e.light->GetDiffuse(), e.diffuse.X, e.diffuse.Y, e.diffuse.Z);
        ExpectVec3(e.light->GetSpecular(), e.specular.X, e.specular.Y, e.specular.Z);
        // Switched on last, so the parameters hold the colours, not the zeros of a disabled light.
        ExpectVec3(params[i * 3]->GetVec3(), e.direction.X, e.direction.Y, e.direction.Z);
        ExpectVec3(params[i * 3 + 1]->GetVec3(), e.diffuse.X, e.diffuse.Y, e.diffuse.Z);
        ExpectVec3(params[i * 3 + 2]->GetVec3(), e.specular.X, e.specular.Y, e.specular.Z);
    }
}

}  // namespace
