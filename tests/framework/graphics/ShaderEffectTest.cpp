/*
 * Tests how an effect binary is parsed, cached and shared. The first effect made from a key puts a
 * parsed source into the device's cache, and the effects handed out are clones that share the
 * source's shaders but own their parameters and constant buffers. Most tests start from a sample
 * layout, change one field, write it to bytes and expect a given error. They then look at the
 * cache, because a binary that fails to parse must leave no entry behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/MaterialEffect.h"
#include "framework/graphics/ParamAnnotationList.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/GpuShader.h"
#include "tests/support/TestDevice.h"
#include "tools/writers/TestEffects.h"
#include "tools/writers/EffectWriter.h"

using namespace fw;
using testsupport::EffectBinaryLayout;
using testsupport::SampleEffectLayout;
using testsupport::WriteEffectBinary;

namespace {

class ShaderEffectParsing : public ::testing::Test {
protected:
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();

    // The cache belongs to the device, so effects made by this helper within one test share it.
    // The number given to SampleEffectLayout becomes the cache key.
    std::shared_ptr<ShaderEffect> Make(const std::vector<std::uint8_t>& bytes) {
        return std::make_shared<ShaderEffect>(device_, bytes);
    }
};

TEST_F(ShaderEffectParsing, TheSameKeyIsParsedOnceAndClonesOwnTheirValues) {
    const auto bytes = WriteEffectBinary(SampleEffectLayout(7));
    auto a = Make(bytes);
    auto b = Make(bytes);
    EXPECT_EQ(device_->GetEffectCache().size(), 1u);
    ASSERT_EQ(a->GetShaders().size(), 2u);
    // Shaders are compared by pointer: both effects hold the same objects. Parameters and constant
    // buffers must differ, or setting a value on one effect would change the other.
    EXPECT_EQ(a->GetShaders()[0], b->GetShaders()[0]);
    EXPECT_EQ(a->GetShaders()[1], b->GetShaders()[1]);
    EXPECT_NE(a->GetParameters()->GetAt(0), b->GetParameters()->GetAt(0));
    EXPECT_NE(a->GetConstantBuffers()[0], b->GetConstantBuffers()[0]);
    // Even the first effect made from a key is a clone. The source stays in the cache.
    EXPECT_TRUE(a->IsClone());

    a->GetParameters()->FindByName("Tint")->AssignVec4(Vec4f(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(a->GetParameters()->FindByName("Tint")->GetVec4().X, 0.5f);
    // The value 1 comes from the file, so b was untouched by the 0.5 assigned to a.
    EXPECT_EQ(b->GetParameters()->FindByName("Tint")->GetVec4().X, 1.0f);
    EXPECT_EQ(a->GetSelectedTechnique()->GetName(), "Main");
    // Passes are rebuilt for the clone and point back to it. A pass still pointing to the source
    // would work on the wrong effect.
    EXPECT_EQ(a->GetSelectedTechnique()->GetPasses().GetAt(0)->GetEffect(), a.get());
}

TEST_F(ShaderEffectParsing, HeaderErrorsComeInTheirOrder) {
    struct Case {
        std::int32_t signature;
        std::uint8_t version;
        std::uint8_t profile;
        const char* message;
    };
    // Version 10 with profile 0 is what the parser accepts. The last two rows have several faults
    // at once and fix the order of the checks: signature, then version, then profile.
    const Case cases[] = {
        {0x5450455A, 9, 0, "too old"},
        {0x5450455A, 11, 0, "too new"},
        {0x5450455A, 10, 1, "profile"},
        {0x12345678, 11, 1, "signature"},
        {0x5450455A, 9, 1, "too old"},
    };
    for (const Case& c : cases) {
        EffectBinaryLayout layout = SampleEffectLayout(1);
        layout.Signature = c.signature;
        layout.Version = c.version;
        layout.Profile = c.profile;
        try {
            Make(WriteEffectBinary(layout));
            // Reached when no exception came, which must count as a failure because the catch
            // block would be skipped.
            ADD_FAILURE() << c.message;
        } catch (const GeneralError& error) {
            // The cases expect the same error type, so the message text is what tells them apart.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Five bytes: the accepted signature with its low byte first, then version 10, and nothing
    // after it.
    EXPECT_THROW(Make({0x5A, 0x45, 0x50, 0x54, 10}), ArgumentError);
    EXPECT_TRUE(device_->GetEffectCache().empty());
}

TEST_F(ShaderEffectParsing, AMalformedBinaryCachesNothingAndTheNextOneParsesAgain) {
    EffectBinaryLayout noTrailer = SampleEffectLayout(3);
    // Without a trailer the data simply ends, which is a different error from a trailer that is
    // there but holds a wrong value.
    noTrailer.Trailer.reset();
    EXPECT_THROW(Make(WriteEffectBinary(noTrailer)), EndOfDataError);
    EffectBinaryLayout wrongTrailer = SampleEffectLayout(3);
    wrongTrailer.Trailer = 0;
    EXPECT_THROW(Make(WriteEffectBinary(wrongTrailer)), ArgumentError);
    EXPECT_TRUE(device_->GetEffectCache().empty());
    // Uses the same key as the two failed binaries, so a half-parsed entry left under it would be
    // found here.
    auto good = Make(WriteEffectBinary(SampleEffectLayout(3)));
    EXPECT_EQ(device_->GetEffectCache().size(), 1u);
    EXPECT_EQ(good->GetTechniques().Count(), 2);
}

TEST_F(ShaderEffectParsing, EveryTruncationFailsCleanly) {
    const auto bytes = WriteEffectBinary(SampleEffectLayout(4));
    // Stops one short of the full size, since the complete binary would parse. The cuts share one
    // key, so an entry cached by mistake could also let a later cut through.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(Make(cut), Error) << length;
    }
    EXPECT_TRUE(device_->GetEffectCache().empty());
}

TEST_F(ShaderEffectParsing, TheRangeFormReadsOnlyItsOwnBytes) {
    const auto binary = WriteEffectBinary(SampleEffectLayout(5));
    // Seven filler bytes before the binary and nine after it, so a wrong start or a read past the
    // end meets 0xEE.
    std::vector<std::uint8_t> larger(7, 0xEE);
    larger.insert(larger.end(), binary.begin(), binary.end());
    larger.insert(larger.end(), 9, 0xEE);
    auto effect = std::make_shared<ShaderEffect>(device_, larger, 7, static_cast<std::int32_t>(binary.size()));
    EXPECT_EQ(effect->GetParameters()->Count(), 4);
    // Starting at 7 with the whole array's length would end seven bytes past it.
    EXPECT_THROW(std::make_shared<ShaderEffect>(device_, larger, 7, static_cast<std::int32_t>(larger.size())),
                 ArgumentOutOfRangeError);
    EXPECT_THROW(std::make_shared<ShaderEffect>(device_, larger, -1, 10), ArgumentOutOfRangeError);
}

TEST_F(ShaderEffectParsing, PassShaderIndexesAreCheckedWhileParsing) {
    EffectBinaryLayout noVertex = SampleEffectLayout(6);
    // An index of -1 means that the pass has no shader for the stage, and the getter then returns
    // null.
    noVertex.Techniques[0].Passes[0].VertexShader = -1;
    auto effect = Make(WriteEffectBinary(noVertex));
    EXPECT_EQ(effect->GetTechniques().GetAt(0)->GetPasses().GetAt(0)->GetVertexShader(), nullptr);

    EffectBinaryLayout beyond = SampleEffectLayout(8);
    // The sample has two shaders, so 2 is the first index outside the table.
    beyond.Techniques[0].Passes[0].PixelShader = 2;
    EXPECT_THROW(Make(WriteEffectBinary(beyond)), IndexOutOfRangeError);
    EffectBinaryLayout wrongStage = SampleEffectLayout(8);
    // Shader 1 exists but belongs to the pixel stage, so the range check passes and the stage
    // check must refuse it.
    wrongStage.Techniques[0].Passes[0].VertexShader = 1;
    EXPECT_THROW(Make(WriteEffectBinary(wrongStage)), GeneralError);
    EffectBinaryLayout noTechnique = SampleEffectLayout(8);
    noTechnique.Techniques.clear();
    EXPECT_THROW(Make(WriteEffectBinary(noTechnique)), IndexOutOfRangeError);
    // The one entry is from the layout with key 6. The three refused layouts share key 8 and added
    // nothing.
    EXPECT_EQ(device_->GetEffectCache().size(), 1u);
}

TEST_F(ShaderEffectParsing, ParameterValuesFollowTheirTypes) {
    EffectBinaryLayout layout = SampleEffectLayout(9);
    auto effect = Make(WriteEffectBinary(layout));
    const EffectParamCollection& params = *effect->GetParameters();
    ASSERT_NE(params.FindByName("World")->FloatData(), nullptr);
    // A 4 by 4 matrix gives 16 floats, while the texture parameter has no float data at all and
    // returns null.
    EXPECT_EQ(params.FindByName("World")->FloatData()->size(), 16u);
    EXPECT_EQ(params.FindByName("World")->GetSemantic(), "WORLD");
    EXPECT_EQ(params.FindByName("Tex")->FloatData(), nullptr);
    EXPECT_TRUE(params.FindByName("Flag")->GetBool());
    EXPECT_EQ(params.FindByName("Flag")->GetAnnotations()->Count(), 2);
    // Annotations keep their count, but looking one up by this name finds nothing.
    EXPECT_EQ(params.FindByName("Flag")->GetAnnotations()->FindByName("x"), nullptr);

    EffectBinaryLayout withString = SampleEffectLayout(10);
    // The added parameter makes the parser refuse the whole effect instead of loading it without a
    // value.
    withString.Parameters.push_back({3, 4, "Text", "", 0, 0, 0, {}, {}, {}});
    EXPECT_THROW(Make(WriteEffectBinary(withString)), NotSupportedError);
}

TEST_F(ShaderEffectParsing, OutsideCountsIndexesAndNestingAreRefused) {
    std::vector<EffectBinaryLayout> bad;
    {
        EffectBinaryLayout s = SampleEffectLayout(11);
        // The sample has four parameters, so the valid indexes are 0 to 3.
        s.ConstantBuffers[0].Parameters[0].first = 4;  // past the parameter table
        bad.push_back(s);
    }
    {
        EffectBinaryLayout s = SampleEffectLayout(11);
        s.Shaders[1].ConstantBuffers = {1};  // past the constant-buffer table
        bad.push_back(s);
    }
    {
        EffectBinaryLayout s = SampleEffectLayout(11);
        s.Shaders[1].Samplers[0].ParameterIndex = 9;
        bad.push_back(s);
    }
    {
        EffectBinaryLayout s = SampleEffectLayout(11);
        // A count far larger than the file could hold, which must end in an error and not in a
        // huge allocation.
        s.Parameters[3].AnnotationCount = 0x7FFFFFFF;
        bad.push_back(s);
    }
    {
        EffectBinaryLayout s = SampleEffectLayout(11);
        testsupport::EffectParameterSpec nested{1, 3, "deep", "", 0, 1, 1, {}, {}, {}};
        for (int i = 0; i < 40; ++i) {
            // Each turn puts the structure built so far inside a new one, so after 40 turns the
            // innermost parameter lies 40 levels down, beyond the nesting the parser accepts.
            testsupport::EffectParameterSpec outer{4, 0, "s", "", 0, 0, 0, {}, {nested}, {}};
            nested = outer;
        }
        s.Parameters.push_back(nested);
        bad.push_back(s);
    }
    for (const EffectBinaryLayout& layout : bad) {
        EXPECT_THROW(Make(WriteEffectBinary(layout)), GeneralError);
    }
    // A huge table count in place of the constant-buffer count.
    auto bytes = WriteEffectBinary(SampleEffectLayout(11));
    const std::int32_t huge = 0x40000000;
    // Overwrites the four-byte count at offset 10 and leaves the other bytes as they were, so the
    // count is the sole fault.
    std::memcpy(bytes.data() + 10, &huge, 4);
    EXPECT_THROW(Make(bytes), GeneralError);
    const std::int32_t negative = -1;
    std::memcpy(bytes.data() + 10, &negative, 4);
    EXPECT_THROW(Make(bytes), GeneralError);
    // The five layouts and both patched binaries share key 11, and none of them was cached.
    EXPECT_TRUE(device_->GetEffectCache().empty());
}

TEST_F(ShaderEffectParsing, ClonesShareShadersAndOnlyTheSourceDisposesThem) {
    const auto bytes = WriteEffectBinary(SampleEffectLayout(12));
    auto first = Make(bytes);
    auto other = Make(WriteEffectBinary(SampleEffectLayout(13)));
    // Selects a technique that belongs to another effect. The clone cannot map it to one of its
    // own, so it starts with no selected technique.
    first->SelectTechnique(other->GetTechniques().GetAt(0));
    auto clone = first->Clone();
    EXPECT_EQ(clone->GetSelectedTechnique(), nullptr);
    auto material = std::make_shared<MaterialEffect>(first.get());
    EXPECT_EQ(material->GetShaders()[0], first->GetShaders()[0]);

    first->Dispose();
    EXPECT_FALSE(clone->GetShaders()[0]->IsDisposed());
    // Copying the pointer keeps the source alive whatever happens to the cache entry. It is the
    // object that owns the shaders, so disposing it reaches the clones, while disposing a clone
    // does not.
    const std::shared_ptr<ShaderEffect> source = device_->GetEffectCache().at(12);
    EXPECT_FALSE(source->IsClone());
    source->Dispose();
    EXPECT_TRUE(clone->GetShaders()[0]->IsDisposed());
}

TEST_F(ShaderEffectParsing, DeviceDisposalEmptiesTheCache) {
    // The returned effect is dropped at once, yet the cache still counts one, as it holds the
    // source on its own.
    Make(WriteEffectBinary(SampleEffectLayout(14)));
    EXPECT_EQ(device_->GetEffectCache().size(), 1u);
    device_->Dispose();
    EXPECT_TRUE(device_->GetEffectCache().empty());
}

}  // namespace
