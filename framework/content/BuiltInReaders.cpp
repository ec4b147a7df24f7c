/*
 * Fills the type catalog with descriptions of the framework's content types and a reader list with
 * named factories for the readers of its content. BuiltInReaders::AddTo drives everything: value,
 * texture and resource types are described first, then the readers are added, with the model type
 * described just before its own reader. Descriptions go to the one catalog behind
 * TypeCatalog::Instance(), so they are shared, while the factories go into the list passed in. No
 * asset is read here; a reader comes into being when a stored factory is run.
 */
#include "framework/content/BuiltInReaders.h"

#include <memory>
#include <string>

#include "framework/content/GeneralTypes.h"
#include "framework/content/MathValueReaders.h"
#include "framework/content/PrimitiveValueReaders.h"
#include "framework/content/CubeTextureReader.h"
#include "framework/content/EffectReaders.h"
#include "framework/content/GlyphFontReader.h"
#include "framework/content/IndexBufferObjectReader.h"
#include "framework/content/MusicTrackReader.h"
#include "framework/content/SoundClipReader.h"
#include "framework/content/VertexBufferObjectReader.h"
#include "framework/content/VertexLayoutReader.h"
#include "framework/content/VideoClipReader.h"
#include "framework/content/PassThroughReader.h"
#include "framework/content/ReaderInstances.h"
#include "framework/content/Texture2DObjectReader.h"
#include "framework/content/VolumeTextureReader.h"
#include "framework/content/ReaderList.h"
#include "framework/content/SceneModelReader.h"
#include "framework/content/TypeCatalog.h"

namespace fw {

namespace {

// Stores a factory, not a reader: each run of the lambda makes a new Reader, which must therefore
// be default-constructible. The lambda captures nothing, so it may outlive this call. The compiler
// checks the template argument but not the string beside it, so keep the two in step when adding a
// line.
template <typename Reader>
void AddReader(ReaderList& list, const std::string& name) {
    list.Add(name, [] { return std::make_shared<Reader>(); });
}

// The choice between DescribeValue and DescribeReference affects how bytes are consumed. Given an
// existing value, AssetReader::ReadWith calls the reader directly for a type of kind Value, but
// for another kind it first reads a reader index from the file.
void DescribeValueTypes(TypeCatalog& catalog) {
    // These three are described under names that differ from their C++ ones, and in the "core"
    // group: Decimal128 becomes "Decimal", although its reader is still added as
    // "Decimal128ValueReader".
    catalog.DescribeValue<Decimal128>("Decimal", "core");
    catalog.DescribeValue<DateTimeValue>("DateTime", "core");
    catalog.DescribeValue<TimeSpanValue>("TimeSpan", "core");
    catalog.DescribeValue<Vec2f>("Vec2f", "framework");
    catalog.DescribeValue<Vec3f>("Vec3f", "framework");
    catalog.DescribeValue<Vec4f>("Vec4f", "framework");
    catalog.DescribeValue<QuaternionValue>("QuaternionValue", "framework");
    catalog.DescribeValue<Matrix4>("Matrix4", "framework");
    catalog.DescribeValue<PlaneValue>("PlaneValue", "framework");
    catalog.DescribeValue<ProbeRay>("ProbeRay", "framework");
    catalog.DescribeValue<AxisAlignedBox>("AxisAlignedBox", "framework");
    catalog.DescribeValue<BoundSphere>("BoundSphere", "framework");
    catalog.DescribeValue<IntPoint2>("IntPoint2", "framework");
    catalog.DescribeValue<IntRect>("IntRect", "framework");
    catalog.DescribeValue<PackedColor>("PackedColor", "framework");
    // These two are references although their readers sit among the value readers in
    // AddValueReaders. That is also why AddTemplateInstances offers a list of shared pointers to
    // KeyframeCurve, but lists of plain IntRect or Vec2f.
    catalog.DescribeReference<ViewFrustum>("ViewFrustum", "framework");
    catalog.DescribeReference<KeyframeCurve>("KeyframeCurve", "framework");
    GeneralTypes::Object();
    GeneralTypes::Array();
}

// Textures are disposable, so whatever a load creates is tracked and released by its manager.
void DescribeTextureTypes(TypeCatalog& catalog) {
    catalog.DescribeReference<TextureObject>("TextureObject", "framework");
    catalog.DescribeReference<Texture2DObject>("Texture2DObject", "framework");
    catalog.DescribeReference<CubeTextureObject>("CubeTextureObject", "framework");
    catalog.DescribeReference<VolumeTextureObject>("VolumeTextureObject", "framework");
    // The links come after all four descriptions, so both ends of each pair are already in the
    // catalog when they are joined.
    catalog.SetBase<Texture2DObject, TextureObject>();
    catalog.SetBase<CubeTextureObject, TextureObject>();
    catalog.SetBase<VolumeTextureObject, TextureObject>();
}

// Three of the four described texture types have a reader named after them; the base,
// TextureObject, has none here.
void AddTextureReaders(ReaderList& list) {
    AddReader<Texture2DObjectReader>(list, "Texture2DObjectReader");
    AddReader<CubeTextureReader>(list, "CubeTextureReader");
    AddReader<VolumeTextureReader>(list, "VolumeTextureReader");
    AddReader<PassThroughReader>(list, "PassThroughReader");
}

// Buffers are disposable and belong to the manager that loaded them. A vertex layout is shared by
// every buffer of its shape across all managers, so no manager may dispose of it or rename it.
void DescribeResourceTypes(TypeCatalog& catalog) {
    catalog.DescribeReference<IndexBufferObject>("IndexBufferObject", "framework");
    catalog.DescribeReference<VertexBufferObject>("VertexBufferObject", "framework");
    // The description must be held by reference: the two assignments below edit it in place, and
    // on a plain copy they would leave the described type with its hooks.
    TypeDescription& layout = catalog.DescribeReference<VertexLayout>("VertexLayout", "framework");
    layout.toDisposable = nullptr;
    layout.setResourceName = nullptr;
    catalog.DescribeReference<GlyphFont>("GlyphFont", "framework");
    catalog.DescribeReference<SoundClip>("SoundClip", "framework");
    catalog.DescribeReference<MusicTrack>("MusicTrack", "framework");
    catalog.DescribeReference<VideoClip>("VideoClip", "framework");
}

// Matches DescribeResourceTypes one to one: seven types there, seven readers here. A new resource
// type needs a line in both functions.
void AddResourceReaders(ReaderList& list) {
    AddReader<IndexBufferObjectReader>(list, "IndexBufferObjectReader");
    AddReader<VertexLayoutReader>(list, "VertexLayoutReader");
    AddReader<VertexBufferObjectReader>(list, "VertexBufferObjectReader");
    AddReader<GlyphFontReader>(list, "GlyphFontReader");
    AddReader<SoundClipReader>(list, "SoundClipReader");
    AddReader<MusicTrackReader>(list, "MusicTrackReader");
    AddReader<VideoClipReader>(list, "VideoClipReader");
}

// Each type named in DescribeValueTypes has its reader here. The readers for bool, integers,
// floats, characters and texts have no matching description line in that function, so a missing
// line there is no slip.
void AddValueReaders(ReaderList& list) {
    AddReader<BoolValueReader>(list, "BoolValueReader");
    AddReader<Int8ValueReader>(list, "Int8ValueReader");
    AddReader<UInt8ValueReader>(list, "UInt8ValueReader");
    AddReader<Int16ValueReader>(list, "Int16ValueReader");
    AddReader<UInt16ValueReader>(list, "UInt16ValueReader");
    AddReader<Int32ValueReader>(list, "Int32ValueReader");
    AddReader<UInt32ValueReader>(list, "UInt32ValueReader");
    AddReader<Int64ValueReader>(list, "Int64ValueReader");
    AddReader<UInt64ValueReader>(list, "UInt64ValueReader");
    AddReader<Float32ValueReader>(list, "Float32ValueReader");
    AddReader<Float64ValueReader>(list, "Float64ValueReader");
    AddReader<Decimal128ValueReader>(list, "Decimal128ValueReader");
    AddReader<CharValueReader>(list, "CharValueReader");
    AddReader<TextValueReader>(list, "TextValueReader");
    AddReader<DateTimeValueReader>(list, "DateTimeValueReader");
    AddReader<TimeSpanValueReader>(list, "TimeSpanValueReader");
    AddReader<Vec2fReader>(list, "Vec2fReader");
    AddReader<Vec3fReader>(list, "Vec3fReader");
    AddReader<Vec4fReader>(list, "Vec4fReader");
    AddReader<QuaternionValueReader>(list, "QuaternionValueReader");
    AddReader<Matrix4Reader>(list, "Matrix4Reader");
    AddReader<PlaneValueReader>(list, "PlaneValueReader");
    AddReader<ProbeRayReader>(list, "ProbeRayReader");
    AddReader<AxisAlignedBoxReader>(list, "AxisAlignedBoxReader");
    AddReader<BoundSphereReader>(list, "BoundSphereReader");
    AddReader<IntPoint2Reader>(list, "IntPoint2Reader");
    AddReader<IntRectReader>(list, "IntRectReader");
    AddReader<PackedColorReader>(list, "PackedColorReader");
    AddReader<ViewFrustumReader>(list, "ViewFrustumReader");
    AddReader<KeyframeCurveReader>(list, "KeyframeCurveReader");
    AddReader<ExternalAssetLinkReader>(list, "ExternalAssetLinkReader");
}

// The template instances that the framework's own content uses, plus collections of the common
// primitives and of texts and curves; records and enumerations of the game offer theirs when
// they are described.
void AddTemplateInstances(ReaderList& list) {
    // A template reader exists only for element types spelled out at compile time; a name found in
    // a file cannot instantiate one. Each combination is therefore its own line: a list of float
    // and an array of float are separate offers.
    ReaderInstances::OfferList<std::uint16_t>(list);
    ReaderInstances::OfferList<std::int32_t>(list);
    ReaderInstances::OfferList<IntRect>(list);
    ReaderInstances::OfferList<Vec2f>(list);
    ReaderInstances::OfferList<Vec3f>(list);
    ReaderInstances::OfferList<char16_t>(list);  // a sprite font's characters
    ReaderInstances::OfferArray<float>(list);
    ReaderInstances::OfferArray<IntRect>(list);
    ReaderInstances::OfferArray<Vec2f>(list);
    ReaderInstances::OfferArray<Matrix4>(list);
    ReaderInstances::OfferOptional<IntRect>(list);

    ReaderInstances::OfferArray<std::int32_t>(list);
    ReaderInstances::OfferArray<std::uint8_t>(list);
    ReaderInstances::OfferArray<std::string>(list);
    ReaderInstances::OfferList<std::string>(list);
    ReaderInstances::OfferList<float>(list);
    ReaderInstances::OfferGrid<std::int32_t>(list);
    ReaderInstances::OfferGrid<float>(list);
    ReaderInstances::OfferGrid<std::string>(list);
    // Key and value order counts: text to integer and integer to text are two different instances,
    // so both are offered.
    ReaderInstances::OfferDictionary<std::string, std::string>(list);
    ReaderInstances::OfferDictionary<std::string, std::int32_t>(list);
    ReaderInstances::OfferDictionary<std::int32_t, std::string>(list);
    ReaderInstances::OfferDictionary<std::int32_t, std::int32_t>(list);
    ReaderInstances::OfferList<std::shared_ptr<KeyframeCurve>>(list);
}

// Models; their buffers and effects come from the readers of those types.
void AddModelReader(ReaderList& list) {
    // Goes to the shared catalog directly, since this function is handed just the list. The
    // description precedes the reader, the same order that AddTo keeps for the other types.
    TypeCatalog::Instance().DescribeReference<SceneModel>("SceneModel", "framework");
    AddReader<SceneModelReader>(list, "SceneModelReader");
}

}  // namespace

// The three Describe calls finish before the first reader or template instance is added, so
// OfferList<IntRect>, for example, runs with IntRect already described. Keep new descriptions
// ahead of the instances that use them.
void BuiltInReaders::AddTo(ReaderList& list) {
    DescribeValueTypes(TypeCatalog::Instance());
    DescribeTextureTypes(TypeCatalog::Instance());
    DescribeResourceTypes(TypeCatalog::Instance());
    AddValueReaders(list);
    AddTextureReaders(list);
    AddResourceReaders(list);
    AddTemplateInstances(list);
    EffectReaders::AddTo(list);
    AddModelReader(list);
}

}  // namespace fw
