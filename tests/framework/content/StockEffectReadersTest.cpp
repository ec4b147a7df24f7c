/*
 * Writes effect asset files field by field, loads each through the asset manager and checks that
 * every tested setting reaches the right property. The fixture first stores one flat and one cube
 * texture, which the effects name by relative links. The cube also serves as a texture of the
 * wrong kind where an effect wants a flat one. The order of the write calls is the file format
 * itself, so a reader and its test have to change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectA.h"
#include "framework/graphics/StockEffectB.h"
#include "framework/graphics/StockEffectC.h"
#include "framework/graphics/StockEffectD.h"
#include "framework/graphics/StockEffectE.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/AssetWriter.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::AssetWriter;

// Three floats without alpha; the effects store their alpha as a separate number.
void WriteColor(AssetWriter& writer, const Vec3f& color) {
    writer.WriteSingle(color.X).WriteSingle(color.Y).WriteSingle(color.Z);
}

// Adds the two linked textures and a typed Load that builds the writer's file before loading it.
class StockEffectReaders : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // A single 1x1 pixel is enough, since the tests compare texture objects and not their
        // contents.
        bundle_.Write("tex/flat.asset", AssetWriter::BuildTexture2DAsset(0, 1, 1, {{9, 8, 7, 255}}, {}));
        AssetWriter cube;
        // The reader's index comes first, then the body: one level of one pixel for each of the
        // six faces.
        cube.WriteVarInt(cube.AddReader("CubeTextureReader")).WriteCubeTexture(0, 1, 1, {{1, 2, 3, 4}, {1, 2, 3, 4},
                                                                                         {1, 2, 3, 4}, {1, 2, 3, 4},
                                                                                         {1, 2, 3, 4}, {1, 2, 3, 4}});
        bundle_.Write("tex/cube.asset", cube.Build());
    }
    // Hides the base's Load. Callers name only the effect class, and the shared pointer type is
    // added here.
    template <typename Effect>
    std::shared_ptr<Effect> Load(const std::string& name, const AssetWriter& writer) {
        return ContentDeviceFixture::Load<std::shared_ptr<Effect>>(name, writer.Build());
    }

    // The stored order is link, alpha comparison, alpha reference, diffuse colour, alpha, vertex
    // colour flag.
    static AssetWriter AlphaTestAsset(const std::string& textureLink) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("StockEffectAReader")).WriteString(textureLink).WriteInt32(4).WriteUInt32(200);
        WriteColor(writer, Vec3f(0.5f, 0.25f, 1));
        writer.WriteSingle(0.75f).WriteBoolean(true);
        return writer;
    }
    // The three colours are diffuse, emissive and specular, followed by shininess, alpha and the
    // vertex colour flag. All nine colour components differ, so a swap of any two shows up in the
    // checks.
    static AssetWriter LitAsset(const std::string& textureLink) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("StockEffectBReader")).WriteString(textureLink);
        WriteColor(writer, Vec3f(0.1f, 0.2f, 0.3f));
        WriteColor(writer, Vec3f(0.4f, 0.5f, 0.6f));
        WriteColor(writer, Vec3f(0.7f, 0.8f, 0.9f));
        writer.WriteSingle(12).WriteSingle(0.5f).WriteBoolean(false);
        return writer;
    }
};

TEST_F(StockEffectReaders, AlphaTestEffectTakesEveryStoredSetting) {
    // The link is resolved from the folder of the effect itself: "../tex/flat" seen from
    // "fx/alpha" is "tex/flat".
    const auto effect = Load<StockEffectA>("fx/alpha", AlphaTestAsset("../tex/flat"));
    ASSERT_NE(effect, nullptr);
    // Equality here means the same object. The effect's link and the direct load must meet in the
    // manager's cache, not produce two textures.
    EXPECT_EQ(effect->GetTexture(), manager_->Load<std::shared_ptr<Texture2DObject>>("tex/flat"));
    EXPECT_EQ(effect->GetAlphaCompare(), 4);
    EXPECT_EQ(effect->GetAlphaReference(), 200);
    EXPECT_EQ(effect->GetDiffuse(), Vec3f(0.5f, 0.25f, 1));
    EXPECT_EQ(effect->GetAlpha(), 0.75f);
    EXPECT_TRUE(effect->GetUseVertexColor());
    // Also loadable as the general effect type, as models and parameter sets ask for it.
    EXPECT_EQ(manager_->Load<std::shared_ptr<ShaderEffect>>("fx/alpha"), effect);
}

// A link to the wrong kind of texture leaves the effect without one; the load itself still
// succeeds.
TEST_F(StockEffectReaders, TextureLinksThatHoldNoTwoDimensionalTextureGiveNone) {
    EXPECT_EQ(Load<StockEffectA>("fx/nolink", AlphaTestAsset(""))->GetTexture(), nullptr);
    EXPECT_EQ(Load<StockEffectA>("fx/cubelink", AlphaTestAsset("../tex/cube"))->GetTexture(), nullptr);
}

TEST_F(StockEffectReaders, LitEffectSwitchesTexturingOnOnlyWithATexture) {
    // The file holds no flag for texturing. The reader has to derive it from whether the link gave
    // a usable texture.
    const auto textured = Load<StockEffectB>("fx/lit", LitAsset("../tex/flat"));
    EXPECT_TRUE(textured->GetUseTexture());
    EXPECT_NE(textured->GetTexture(), nullptr);
    EXPECT_EQ(textured->GetDiffuse(), Vec3f(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(textured->GetEmissive(), Vec3f(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(textured->GetSpecular(), Vec3f(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(textured->GetShininess(), 12);
    EXPECT_EQ(textured->GetAlpha(), 0.5f);
    EXPECT_FALSE(textured->GetUseVertexColor());

    for (const char* link : {"", "../tex/cube"}) {
        // The suffix gives the two loads different asset names, so the second is not answered with
        // the first one's cached effect.
        const auto plain = Load<StockEffectB>(std::string("fx/plain") + (link[0] ? "cube" : ""), LitAsset(link));
        EXPECT_FALSE(plain->GetUseTexture()) << link;
        EXPECT_EQ(plain->GetTexture(), nullptr) << link;
    }
}

TEST_F(StockEffectReaders, TwoTextureEffectTakesBothTextures) {
    AssetWriter writer;
    // The first link names the cube on purpose: it must come out as null without disturbing the
    // second link, which is valid.
    writer.WriteVarInt(writer.AddReader("StockEffectCReader")).WriteString("../tex/cube").WriteString("../tex/flat");
    WriteColor(writer, Vec3f(1, 0.5f, 0));
    writer.WriteSingle(0.25f).WriteBoolean(true);
    const auto effect = Load<StockEffectC>("fx/two", writer);
    EXPECT_EQ(effect->GetTexture(), nullptr);
    EXPECT_EQ(effect->GetSecondTexture(), manager_->Load<std::shared_ptr<Texture2DObject>>("tex/flat"));
    EXPECT_EQ(effect->GetDiffuse(), Vec3f(1, 0.5f, 0));
    EXPECT_EQ(effect->GetAlpha(), 0.25f);
    EXPECT_TRUE(effect->GetUseVertexColor());
}

TEST_F(StockEffectReaders, EnvironmentMapEffectTakesItsCubeAndReflectionSettings) {
    AssetWriter writer;
    // The flat texture comes first and the cube second, each in the place that accepts its kind.
    writer.WriteVarInt(writer.AddReader("StockEffectDReader")).WriteString("../tex/flat").WriteString("../tex/cube");
    // The order from here on is reflection amount, reflection specular, Fresnel term, diffuse,
    // emissive and alpha. The amount 0.5, the term 0.75 and the alpha 0.9 differ, so exchanged
    // numbers would be noticed.
    writer.WriteSingle(0.5f);
    WriteColor(writer, Vec3f(0, 0, 0.25f));
    writer.WriteSingle(0.75f);
    WriteColor(writer, Vec3f(0.1f, 0.2f, 0.3f));
    WriteColor(writer, Vec3f(0.4f, 0.5f, 0.6f));
    writer.WriteSingle(0.9f);
    const auto effect = Load<StockEffectD>("fx/env", writer);
    EXPECT_NE(effect->GetTexture(), nullptr);
    EXPECT_EQ(effect->GetReflectionCube(), manager_->Load<std::shared_ptr<CubeTextureObject>>("tex/cube"));
    EXPECT_EQ(effect->GetReflectionAmount(), 0.5f);
    EXPECT_EQ(effect->GetReflectionSpecular(), Vec3f(0, 0, 0.25f));
    EXPECT_EQ(effect->GetFresnelTerm(), 0.75f);
    EXPECT_EQ(effect->GetDiffuse(), Vec3f(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(effect->GetEmissive(), Vec3f(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(effect->GetAlpha(), 0.9f);
}

TEST_F(StockEffectReaders, SkinnedEffectTakesItsWeightsPerVertex) {
    // Builds files that differ only in the number of weights, so a failure with 3 can have no
    // other cause.
    const auto asset = [](std::int32_t weights) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("StockEffectEReader")).WriteString("").WriteInt32(weights);
        WriteColor(writer, Vec3f(0.1f, 0.2f, 0.3f));
        WriteColor(writer, Vec3f(0.4f, 0.5f, 0.6f));
        WriteColor(writer, Vec3f(0.7f, 0.8f, 0.9f));
        // The 8 is the shininess. No vertex colour flag closes this format, unlike the other four.
        writer.WriteSingle(8).WriteSingle(1);
        return writer;
    };
    const auto effect = Load<StockEffectE>("fx/skin", asset(2));
    EXPECT_EQ(effect->GetBoneInfluences(), 2);
    EXPECT_EQ(effect->GetTexture(), nullptr);
    EXPECT_EQ(effect->GetSpecular(), Vec3f(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(effect->GetShininess(), 8);
    // Three weights are refused while loading, not rounded to a count that is supported.
    EXPECT_THROW(Load<StockEffectE>("fx/skin3", asset(3)), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace fw
