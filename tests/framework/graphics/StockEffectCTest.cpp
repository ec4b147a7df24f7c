/*
 * Checks StockEffectC, which multiplies two textures, each read with its own coordinates, by the
 * material colour and an optional vertex colour, with optional fog. The state tests follow the
 * cycle of setter, dirty bits and PreApply down to the technique index and the uploaded vectors.
 * For drawing, the file has its own vertex type with two texture coordinates and a helper that
 * applies the current pass and sends the triangles. The second texture needs its own sampler
 * settings in slot 1, so the drawing fixture prepares that slot before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectC.h"
#include "framework/math/PackedColor.h"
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
using testsupport::ExpectVec4;
using testsupport::Param4;
using testsupport::TechniqueIndex;

namespace {

// The bits the two-texture effect consumes; 0x02 and 0x04 (lighting) and 0x40 (alpha test) are
// other effects' and stay set.
constexpr std::int32_t OwnBits = 0xB9;

class StockEffectCState : public testsupport::StockEffectStateTest {};

// PreApply runs here without any texture set: choosing the technique and uploading the vectors
// must not depend on one.
TEST_F(StockEffectCState, TheFirstApplicationUploadsTheDefaultsAndChoosesTechniqueOne) {
    StockEffectC effect(device_);
    EXPECT_EQ(effect.GetDirtyBits(), -1);
    effect.PreApply();
    EXPECT_EQ(TechniqueIndex(effect), 1);
    ExpectVec4(Param4(effect, "DiffuseColor"), 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectVec4(Param4(effect, "FogVector"), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(effect.GetDirtyBits() & OwnBits, 0x10);
    EXPECT_FALSE(effect.GetTexture());
    EXPECT_FALSE(effect.GetSecondTexture());
}

// The index is 1 for fog off plus 2 for vertex colour on, so vertex colour without fog gives 3.
TEST_F(StockEffectCState, TheTechniqueFollowsFogAndVertexColour) {
    struct Case {
        bool fog, vertexColor;
        std::int32_t technique;
    };
    const Case cases[] = {{true, false, 0}, {false, false, 1}, {true, true, 2}, {false, true, 3}};
    StockEffectC effect(device_);
    // One effect walked through the table: every change of flag is noticed at the next application.
    for (const Case& c : cases) {
        // The first row is covered by the full mask of a new effect. The later rows depend on the
        // setters marking 0x80: from the second to the third row both flags change, and from the
        // third to the fourth only fog does.
        effect.SetUseFog(c.fog);
        effect.SetUseVertexColor(c.vertexColor);
        effect.PreApply();
        EXPECT_EQ(TechniqueIndex(effect), c.technique) << c.technique;
        // The technique bit has to be consumed each time; left set, it would make the next row
        // pass even if its setters marked nothing.
        EXPECT_EQ(effect.GetDirtyBits() & 0x80, 0);
    }
}

TEST_F(StockEffectCState, SettersMarkWhatDependsOnThem) {
    using Case = testsupport::SetterCase<StockEffectC>;
    // Both masks are 0x11, without the lighting bits, because this effect has no matrices that
    // only lighting would need.
    std::vector<Case> cases = testsupport::SharedSetterCases<StockEffectC>(0x11, 0x11);
    const Case own[] = {
        {"fog unchanged", [](StockEffectC& e) { e.SetUseFog(true); }, 0x00},
        {"fog start", [](StockEffectC& e) { e.SetFogStart(3.0f); }, 0x10},
        {"fog end", [](StockEffectC& e) { e.SetFogEnd(3.0f); }, 0x10},
        {"fog colour", [](StockEffectC& e) { e.SetFogColor(Vec3f(1.0f, 0.0f, 0.0f)); }, 0x00},
        {"vertex colour", [](StockEffectC& e) { e.SetUseVertexColor(true); }, 0x80},
        {"second texture", [](StockEffectC& e) { e.SetSecondTexture(nullptr); }, 0x00},
    };
    cases.insert(cases.end(), std::begin(own), std::end(own));
    // The fog vector is computed only while fog is on, so fog is enabled first to let PreApply
    // clear 0x10 before a setter is judged.
    const auto prepare = [](StockEffectC& e) { e.SetUseFog(true); };
    testsupport::ExpectSettersMark<StockEffectC>(device_, cases, OwnBits, prepare, true);
}

TEST_F(StockEffectCState, TheMaterialColourIsPremultipliedByAlpha) {
    StockEffectC effect(device_);
    effect.SetAlpha(0.5f);
    effect.SetDiffuse(Vec3f(1.0f, 0.5f, 0.0f));
    effect.PreApply();
    // Each colour channel is multiplied by alpha 0.5: 1 becomes 0.5, 0.5 becomes 0.25 and 0 stays
    // 0.
    ExpectVec4(Param4(effect, "DiffuseColor"), 0.5f, 0.25f, 0.0f, 0.5f);
}

TEST_F(StockEffectCState, ACloneCopiesTheSettingsAndChoosesItsTechniqueAgain) {
    StockEffectC effect(device_);
    effect.SetUseFog(true);
    effect.SetUseVertexColor(true);
    effect.SetDiffuse(Vec3f(0.5f, 0.5f, 0.5f));
    effect.SetAlpha(0.25f);
    effect.SetFogStart(2.0f);
    effect.SetFogEnd(20.0f);
    effect.SetWorld(Matrix4::ScaleUniform(3.0f));
    effect.SetFogColor(Vec3f(0.0f, 1.0f, 0.0f));
    effect.PreApply();
    // Fog on adds 0 and vertex colour adds 2.
    ASSERT_EQ(TechniqueIndex(effect), 2);

    auto clone = std::dynamic_pointer_cast<StockEffectC>(effect.Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsClone());
    EXPECT_EQ(clone->GetDirtyBits(), -1);
    EXPECT_TRUE(clone->GetUseFog());
    EXPECT_TRUE(clone->GetUseVertexColor());
    EXPECT_EQ(clone->GetAlpha(), 0.25f);
    EXPECT_EQ(clone->GetFogStart(), 2.0f);
    EXPECT_EQ(clone->GetFogEnd(), 20.0f);
    EXPECT_EQ(clone->GetWorld().M11, 3.0f);
    EXPECT_EQ(clone->GetFogColor(), Vec3f(0.0f, 1.0f, 0.0f));
    // The clone starts with a full mask, so its index and vectors now come from the copied
    // settings. A setting lost in cloning would show here as a difference from the source.
    clone->PreApply();
    EXPECT_EQ(TechniqueIndex(*clone), 2);
    const Vec4f fog = Param4(effect, "FogVector");
    ExpectVec4(Param4(*clone, "FogVector"), fog.X, fog.Y, fog.Z, fog.W);
    // Diffuse 0.5 times alpha 0.25 gives 0.125 in each colour channel.
    ExpectVec4(Param4(*clone, "DiffuseColor"), 0.125f, 0.125f, 0.125f, 0.25f);
    EffectMatrices& matrices = *clone;
    // The projection plays no part in view-space depth, so the call through the shared interface
    // marks 0x01 alone and leaves the fog bit clear.
    matrices.SetProjection(Matrix4::ScaleUniform(2.0f));
    EXPECT_EQ(clone->GetProjection().M33, 2.0f);
    EXPECT_EQ(clone->GetDirtyBits() & OwnBits, 0x01);
}

// Position, two texture coordinates and a colour.
struct TwoUvVertex {
    // The order of these fields is fixed by the byte offsets in Layout: 12 bytes of position, two
    // coordinate pairs of 8 and a colour of 4, with starts at 0, 12, 20 and 28. Moving a field
    // without its offset would feed the shader the wrong data.
    Vec3f Position;
    Vec2f First;
    Vec2f Second;
    PackedColor Color;

    // The layout is built at the first call and kept in a function-local static, so later draws
    // reuse the same object.
    static const std::shared_ptr<VertexLayout>& Layout() {
        static const std::shared_ptr<VertexLayout> layout = [] {
            // Each element gives offset, format, usage and usage index. Both coordinate pairs have
            // usage 2, and only the index 0 or 1 tells the shader which is which.
            const std::array elements{VertexElementValue(0, 2, 0, 0), VertexElementValue(12, 1, 2, 0),
                                      VertexElementValue(20, 1, 2, 1), VertexElementValue(28, 4, 1, 0)};
            // The stride is computed from the elements and has to equal the size of the struct, 28
            // + 4 = 32 bytes, because the vertices are sent as a plain array.
            return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
        }();
        return layout;
    }
};

class StockEffectCOnGl : public testsupport::StockEffectScene {
protected:
    // The base set-up runs first, since the line after it already uses the device. Nearest
    // sampling takes a single texel of the two-texel textures instead of a blend of both.
    void SetUp() override {
        StockEffectScene::SetUp();
        device_->GetSamplers().Set(1, SamplerSettings::PresetNearestEdge());
    }

    // Applying the pass before the draw is what brings pending setter changes to the GPU; the
    // drawing tests below do not call PreApply themselves. The vertices are a list of separate
    // triangles, so their number should be a multiple of three: the integer division drops a
    // remainder.
    void DrawTwoUv(StockEffectC& effect, const std::vector<TwoUvVertex>& vertices) {
        effect.GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
        device_->DrawFromArray(0, std::span<const TwoUvVertex>(vertices), 0,
                               static_cast<std::int32_t>(vertices.size() / 3), TwoUvVertex::Layout());
    }

    // A 2x1 texture: left texel, right texel.
    std::shared_ptr<Texture2DObject> Pair(std::uint32_t left, std::uint32_t right) {
        auto texture = std::make_shared<Texture2DObject>(device_, 2, 1);
        // The two pixels form the single row of the texture, so coordinates below 0.5 read the
        // first and those above it the second.
        const std::uint32_t pixels[] = {left, right};
        texture->WriteData(std::span<const std::uint32_t>(pixels));
        return texture;
    }
};

TEST_F(StockEffectCOnGl, EveryTechniqueLinksWithTwoPixelSamplersAndBothTextureCoordinates) {
    StockEffectC effect(device_);
    ASSERT_EQ(effect.GetTechniques().Count(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto& technique = effect.GetTechniques().GetAt(i);
        const auto& pass = technique->GetPasses().GetAt(0);
        // Two samplers must survive linking in every technique. If a shader stopped reading one of
        // the textures, the count would drop and this check would fail before any pixel is
        // compared.
        EXPECT_EQ(pass->GetPixelShader()->GetSamplers().size(), 2u);
        EXPECT_TRUE(pass->GetVertexShader()->GetSamplers().empty());
        const auto& program =
            device_->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
        const std::uint32_t name = program->GetProgram();
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1) << technique->GetName();
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(name, 2, 0), -1) << technique->GetName();
        EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(name, 2, 1), -1) << technique->GetName();
        // Bit 2 of the index stands for vertex colour, so techniques 0 and 1 must have no colour
        // input and 2 and 3 must have one.
        EXPECT_EQ(pass->GetVertexShader()->FindAttributeLocation(name, 1, 0) != -1, (i & 2) != 0)
            << technique->GetName();
    }
}

TEST_F(StockEffectCOnGl, TheTwoTexturesModulateEachOtherOnTheirOwnCoordinates) {
    StockEffectC effect(device_);
    // First texture: red | white. Second: white | half grey, read mirrored, so each pixel meets the
    // other half of the second texture.
    effect.SetTexture(Pair(0xFF0000FFu, 0xFFFFFFFFu));
    effect.SetSecondTexture(Pair(0xFFFFFFFFu, 0xFF808080u));
    effect.SetUseVertexColor(true);
    std::vector<TwoUvVertex> vertices;
    const PackedColor white(0xFFFFFFFFu);
    AddQuad(vertices, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, [&](float x, float y, float z) {
        // This maps x from -1..1 to 0..1. On the left u is about 0.2, which reads red from the
        // first texture, while 1 - u is about 0.8 and reads grey from the second. If the shader
        // used the first coordinates for both, the left side would be red times white, 255 instead
        // of 128.
        const float u = (x + 1.0f) * 0.5f;
        return TwoUvVertex{Vec3f(x, y, z), Vec2f(u, 0.5f), Vec2f(1.0f - u, 0.5f), white};
    });
    DrawTwoUv(effect, vertices);
    // Left: red times grey. Right: white times white.
    const std::uint32_t left = Probe(3, 8);
    const std::uint32_t right = Probe(12, 8);
    EXPECT_NEAR(Red(left), 128, 1);
    EXPECT_EQ(Green(left), 0);
    EXPECT_EQ(Blue(left), 0);
    EXPECT_EQ(right & 0x00FFFFFFu, 0x00FFFFFFu);

    // Without a second texture nothing is drawn but black: the modulation really uses it.
    effect.SetSecondTexture(Solid(0xFF000000u));
    // The pixel was white after the first draw, so reading black also shows that the new draw
    // replaced it.
    DrawTwoUv(effect, vertices);
    EXPECT_EQ(Probe(12, 8) & 0x00FFFFFFu, 0u);

    // The material colour and the vertex colour modulate as well.
    effect.SetSecondTexture(Solid(0xFFFFFFFFu));
    effect.SetDiffuse(Vec3f(0.5f, 1.0f, 1.0f));
    // The vertices are recoloured in place and keep their positions and coordinates. On the right
    // the product is white * white * (0.5, 1, 1) * yellow (1, 1, 0) = (0.5, 1, 0), read back as
    // 128, 255 and 0.
    for (TwoUvVertex& v : vertices) {
        v.Color = PackedColor(0xFF00FFFFu);  // yellow
    }
    DrawTwoUv(effect, vertices);
    EXPECT_NEAR(Red(Probe(12, 8)), 128, 1);
    EXPECT_EQ(Green(Probe(12, 8)), 255);
    EXPECT_EQ(Blue(Probe(12, 8)), 0);
}

TEST_F(StockEffectCOnGl, FogStartEqualToFogEndFogsEveryPixel) {
    StockEffectC effect(device_);
    effect.SetTexture(Solid(0xFFFFFFFFu));
    effect.SetSecondTexture(Solid(0xFFFFFFFFu));
    effect.SetUseFog(true);
    // Start and end are equal, so the usual scale 1 / (start - end) does not exist and full fog
    // has to be chosen explicitly. The quad at depth 0 lies before the start distance, where
    // ordinary fog would leave it white.
    effect.SetFogStart(2.0f);
    effect.SetFogEnd(2.0f);
    effect.SetFogColor(Vec3f(0.0f, 0.0f, 1.0f));
    std::vector<TwoUvVertex> vertices;
    AddQuad(vertices, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, [](float x, float y, float z) {
        // The vertex still carries a colour although vertex colour is off; the chosen technique
        // has no such input and does not read it.
        return TwoUvVertex{Vec3f(x, y, z), Vec2f(0.5f, 0.5f), Vec2f(0.5f, 0.5f), PackedColor(0xFFFFFFFFu)};
    });
    DrawTwoUv(effect, vertices);
    // Alpha is masked away, and blue is the third byte of the packed value, so 0x00FF0000 is the
    // fog colour with nothing left of the white surface.
    EXPECT_EQ(Probe(8, 8) & 0x00FFFFFFu, 0x00FF0000u);
}

}  // namespace
