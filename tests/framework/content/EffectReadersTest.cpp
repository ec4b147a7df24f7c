/*
 * Loads compiled effects and parameter sets through the content manager on a device, and checks
 * what they build or which error they raise. Helpers first write the effect binary, then wrap it
 * in an asset. The fixture places one such asset in the bundle as fx/base, and parameter sets
 * written by the tests link to it, so loading a set also loads that effect, clones it and assigns
 * values to the clone. The last test calls the assignment step directly, without a file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetArray.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/EffectParamSetReader.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/TestEffects.h"
#include "tools/writers/AssetWriter.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using EffectPtr = std::shared_ptr<ShaderEffect>;
using testsupport::AssetWriter;

// The sample effect plus a float2 "Offset" and a two-matrix array "Bones".
Bytes SampleEffectCode() {
    testsupport::EffectBinaryLayout layout = testsupport::SampleEffectLayout(0x7E57);
    testsupport::EffectParameterSpec offset;
    offset.Class = 1;
    offset.Name = "Offset";
    offset.Columns = 2;
    layout.Parameters.push_back(offset);
    testsupport::EffectParameterSpec bone;
    bone.Class = 2;
    bone.Rows = 4;
    bone.Columns = 4;
    // The copy is taken before Elements is filled, so "Bones" has the 4x4 shape of its elements
    // and the two elements themselves stay unnamed.
    testsupport::EffectParameterSpec bones = bone;
    bones.Name = "Bones";
    bones.Elements = {bone, bone};
    layout.Parameters.push_back(bones);
    return testsupport::WriteEffectBinary(layout);
}

// A compiled-effect asset holding the given code.
Bytes EffectAsset(const Bytes& code) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("ShaderEffectReader");
    // The code is preceded by its length in bytes, which is what the tests for broken files
    // falsify.
    writer.WriteVarInt(reader).WriteInt32(static_cast<std::int32_t>(code.size())).WriteBytes(code);
    return writer.Build();
}

// Writes a parameter set over the effect asset `link`: each entry's value is written by its
// function, after the reader index of the value's reader (0 for an absent value).
struct Entry {
    std::string name;
    // An empty string marks an absent value. writeValue is not called then and may be null.
    std::string valueReader;
    std::function<void(AssetWriter&)> writeValue;
};

Bytes ParamSetAsset(const std::string& link, const std::vector<Entry>& entries, bool withDictionary = true) {
    AssetWriter writer;
    const std::int32_t setReader = writer.AddReader("EffectParamSetReader");
    const std::int32_t dictionaryReader = writer.AddReader("DictionaryEntriesReader<String,Object>");
    const std::int32_t textReader = writer.AddReader("TextValueReader");
    std::map<std::string, std::int32_t> valueReaders;
    for (const Entry& entry : entries) {
        // A reader is listed once however many entries use it. The map keeps its index for the
        // second pass, where the values are written.
        if (!entry.valueReader.empty() && valueReaders.count(entry.valueReader) == 0) {
            valueReaders[entry.valueReader] = writer.AddReader(entry.valueReader);
        }
    }
    // The set starts with its link as a bare string; the dictionary after it is an object and
    // needs a reader index.
    writer.WriteVarInt(setReader).WriteString(link);
    if (!withDictionary) {
        // Index 0 in the dictionary's place makes it null, which is not the same as a dictionary
        // with no entries.
        writer.WriteVarInt(0);
        return writer.Build();
    }
    writer.WriteVarInt(dictionaryReader).WriteInt32(static_cast<std::int32_t>(entries.size()));
    for (const Entry& entry : entries) {
        // The dictionary maps strings to objects, so both key and value carry an index, and each
        // value may have a different type.
        writer.WriteVarInt(textReader).WriteString(entry.name);
        if (entry.valueReader.empty()) {
            writer.WriteVarInt(0);
        } else {
            writer.WriteVarInt(valueReaders[entry.valueReader]);
            entry.writeValue(writer);
        }
    }
    return writer.Build();
}

class EffectReaders : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // Written after the base SetUp, as the bundle folder belongs to that fixture. Tests ask
        // for it as "fx/base", without the extension.
        bundle_.Write("fx/base.asset", EffectAsset(SampleEffectCode()));
    }

    EffectPtr Load(const std::string& name, const Bytes& file) {
        return ContentDeviceFixture::Load<EffectPtr>(name, file);
    }
    // Throws on an unknown name, so a misspelt parameter fails the test with a message instead of
    // dereferencing null. The reference is usable only while the effect keeps the parameter,
    // because the local pointer ends with this call.
    EffectParam& Param(const EffectPtr& effect, const std::string& name) {
        const std::shared_ptr<EffectParam> found = effect->GetParameters()->FindByName(name);
        if (!found) {
            throw std::runtime_error("no parameter " + name);
        }
        return *found;
    }
};

TEST_F(EffectReaders, CompiledEffectIsBuiltOnTheDeviceAndNamedAfterItsAsset) {
    const EffectPtr effect = manager_->Load<EffectPtr>("fx/base");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "fx/base");
    ASSERT_EQ(effect->GetTechniques().Count(), 2);
    // White is the value stored in the effect itself; the parameter set test relies on it to show
    // that the source effect was not altered.
    EXPECT_EQ(Param(effect, "Tint").GetVec4(), Vec4f(1, 1, 1, 1));
}

TEST_F(EffectReaders, BrokenEffectCodeFailsTheLoad) {
    Bytes code = SampleEffectCode();
    // The asset around the code is still well formed, since its length is written from the halved
    // code. The failure must therefore come from building the effect, and any exception type will
    // do.
    code.resize(code.size() / 2);
    EXPECT_ANY_THROW(Load("fx/half", EffectAsset(code)));

    AssetWriter negative;
    // A negative length is refused as bad content before any bytes are read.
    negative.WriteVarInt(negative.AddReader("ShaderEffectReader")).WriteInt32(-1);
    EXPECT_THROW(Load("fx/negative", negative.Build()), ContentLoadError);

    // A count far beyond the bytes that follow ends at the data, not in an allocation of its size.
    AssetWriter forged;
    forged.WriteVarInt(forged.AddReader("ShaderEffectReader")).WriteInt32(0x7FFFFFF0).WriteBytes(code);
    EXPECT_THROW(Load("fx/forged", forged.Build()), EndOfDataError);
}

TEST_F(EffectReaders, ShaderTheDriverRefusesFailsTheLoadWithItsLog) {
    // Linking at load leaves the program the device last used current.
    GLint before = -1;
    GlEntryPoints::glGetIntegerv(GL_CURRENT_PROGRAM, &before);
    ASSERT_NE(manager_->Load<EffectPtr>("fx/base"), nullptr);
    GLint after = -1;
    GlEntryPoints::glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    EXPECT_EQ(after, before);

    testsupport::EffectBinaryLayout layout = testsupport::SampleEffectLayout(0x7E58);
    // The shader uses a name it never declares. That name is unusual enough to prove, when found
    // in the error text, that the driver's log was passed on.
    layout.Shaders[1].Code =
        "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = undeclaredColour; }\n";
    try {
        Load("fx/broken", EffectAsset(testsupport::WriteEffectBinary(layout)));
        ADD_FAILURE() << "an effect whose pixel shader does not compile loaded";
    } catch (const ContentLoadError& error) {
        const std::string message = error.what();
        // The message must name the asset as well, since the log alone does not tell which file
        // failed.
        EXPECT_NE(message.find("fx/broken"), std::string::npos) << message;
        EXPECT_NE(message.find("undeclaredColour"), std::string::npos) << message;
    }
}

TEST_F(EffectReaders, ParameterSetClonesItsEffectAndSetsEachValueByKind) {
    const Matrix4 world = Matrix4::FromTranslation(1, 2, 3);
    // The link is relative to the folder of the set: "base" inside "fx/set" leads to "fx/base".
    const EffectPtr set = Load("fx/set", ParamSetAsset("base", {
        {"Tint", "Vec4fReader", [](AssetWriter& w) { w.WriteVec4f(Vec4f(0.25f, 0.5f, 0.75f, 1)); }},
        {"World", "Matrix4Reader", [&](AssetWriter& w) { w.WriteMatrix4(world); }},
        {"Flag", "BoolValueReader", [](AssetWriter& w) { w.WriteBoolean(false); }},
        // No such parameter: skipped, whatever the value.
        {"Missing", "TextValueReader", [](AssetWriter& w) { w.WriteString("ignored"); }},
    }));
    const EffectPtr base = manager_->Load<EffectPtr>("fx/base");
    // The set must be an object of its own. If it shared the base effect, its values would appear
    // in every user of that effect.
    ASSERT_NE(set, base);
    EXPECT_TRUE(set->IsClone());
    EXPECT_EQ(Param(set, "Tint").GetVec4(), Vec4f(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(Param(set, "World").GetMatrix(), world);
    EXPECT_FALSE(Param(set, "Flag").GetBool());
    // The source keeps its own values.
    EXPECT_EQ(Param(base, "Tint").GetVec4(), Vec4f(1, 1, 1, 1));
    // The flag is true in the source, so the false read from the clone can only have come from the
    // set.
    EXPECT_TRUE(Param(base, "Flag").GetBool());
}

// The error tells the stage that failed: an empty link stops before cloning, a null dictionary or
// value is bad content, and an unsuitable type is not supported. The text value fails here because
// "Tint" exists; the same kind of value for an unknown parameter was skipped in the test above.
TEST_F(EffectReaders, ParameterSetFailures) {
    // A value of a type no parameter setter takes.
    EXPECT_THROW(Load("fx/text", ParamSetAsset("base", {{"Tint", "TextValueReader", [](AssetWriter& w) {
                                                              w.WriteString("red");
                                                          }}})),
                 NotSupportedError);
    // An existing parameter given no value, and a set without its dictionary.
    EXPECT_THROW(Load("fx/null", ParamSetAsset("base", {{"Tint", "", nullptr}})), ContentLoadError);
    EXPECT_THROW(Load("fx/nodict", ParamSetAsset("base", {}, false)), ContentLoadError);
    // No effect to clone.
    EXPECT_THROW(Load("fx/nolink", ParamSetAsset("", {})), ArgumentNullError);
}

// Each call wraps a value in an AssetObject and reads it back through the matching getter, which
// shows that the setter was chosen by the type held.
TEST_F(EffectReaders, AssignPicksTheSetterOfTheValuesKind) {
    const EffectPtr effect = manager_->Load<EffectPtr>("fx/base");
    const Matrix4 moved = Matrix4::FromTranslation(4, 5, 6);
    // "Bones" was declared with two elements, so the array passed in has two matrices. They
    // differ, which would reveal a swapped order or a repeated first element.
    EffectParamSetReader::Assign(Param(effect, "Bones"), AssetObject::From(std::make_shared<AssetArray<Matrix4>>(
                                                            std::vector<Matrix4>{moved, Matrix4::Identity()})));
    EXPECT_EQ(Param(effect, "Bones").GetMatrixArray(2), (std::vector<Matrix4>{moved, Matrix4::Identity()}));
    EffectParamSetReader::Assign(Param(effect, "Offset"), AssetObject::From(Vec2f(0.5f, -2)));
    EXPECT_EQ(Param(effect, "Offset").GetVec2(), Vec2f(0.5f, -2));

    auto texture = std::make_shared<Texture2DObject>(device_, 2, 2, false, 0);
    EffectParamSetReader::Assign(Param(effect, "Tex"), AssetObject::From(texture));
    // Compares pointers: the parameter must refer to the very texture it was given, not to a copy.
    EXPECT_EQ(Param(effect, "Tex").GetTexture(), texture);

    EffectParamSetReader::Assign(Param(effect, "Flag"), AssetObject::From(false));
    EXPECT_FALSE(Param(effect, "Flag").GetBool());
    // Built as a std::string so that the object holds text as the text reader would deliver it,
    // not a character pointer.
    EXPECT_THROW(EffectParamSetReader::Assign(Param(effect, "Flag"), AssetObject::From(std::string("no"))),
                 NotSupportedError);
    // An empty object holds no type to choose a setter by, so it is reported as bad content, the
    // same as an absent value in a file.
    EXPECT_THROW(EffectParamSetReader::Assign(Param(effect, "Flag"), AssetObject()), ContentLoadError);
}

}  // namespace
}  // namespace fw
