// Seeds of the asset harnesses: valid files of the content tools' writers, in every container.
#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/SampleAssets.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::SampleAsset;

// Builds the starting inputs of four fuzz harnesses and adds each to the seed set under its own
// name. Hand-made bodies go through an AssetWriter: a reader is registered, the number it returns
// opens the object's data, and Build wraps the body in a container. The resource and texture
// harnesses split one list of samples by kind, and the path harness takes plain strings.
AssetWriter::Container In(AssetWriter::Compression compression) {
    AssetWriter::Container container;
    container.compression = compression;
    return container;
}

// A record with a shared child that is itself a record, and a point.
AssetWriter RecordWithSharedChild() {
    AssetWriter writer;
    const std::int32_t record = writer.AddReader("TestRecordReader");
    writer.SetSharedCount(1);
    // The 1 after "root" refers to the one shared object declared above, whose data must follow
    // next. The child's own 0 in that place ends the chain.
    writer.WriteVarInt(record).WriteInt32(1).WriteString("root").WriteVarInt(1).WriteString("");
    writer.WriteVarInt(record).WriteInt32(2).WriteString("child").WriteVarInt(0).WriteString("");
    return writer;
}

}  // namespace

FUZZ_SEEDS(AssetBytesFuzz) {
    const AssetWriter record = RecordWithSharedChild();
    seeds.Add("record.asset", record.Build());
    seeds.Add("record-lz4.asset", record.Build(In(AssetWriter::Compression::Lz4)));
    seeds.Add("record-lzx.asset", record.Build(In(AssetWriter::Compression::Lzx)));
    AssetWriter point;
    point.WriteVarInt(point.AddReader("TestPointReader")).WriteInt32(3).WriteInt32(-4);
    seeds.Add("point.asset", point.Build());
    AssetWriter resource;
    resource.WriteVarInt(resource.AddReader("TestResourceReader")).WriteInt32(42);
    seeds.Add("resource.asset", resource.Build());
    AssetWriter curve;
    curve.WriteVarInt(curve.AddReader("KeyframeCurveReader"))
        .WriteCurve(0, 1, {{0.0f, 1.0f, 0.0f, 0.5f, 0}, {1.0f, 2.0f, 0.5f, 0.0f, 1}});
    seeds.Add("curve.asset", curve.Build());
    AssetWriter link;
    link.WriteVarInt(link.AddReader("ExternalAssetLinkReader")).WriteString("../fuzz/other");
    seeds.Add("link.asset", link.Build());
}

FUZZ_SEEDS(ResourceAssetFuzz) {
    for (const SampleAsset& asset : testsupport::SampleAssets()) {
        // The exact opposite of the test in TextureAssetFuzz, so a sample reaches one of the two
        // harnesses and a new kind lands here.
        if (asset.kind != SampleAsset::Kind::Texture2D && asset.kind != SampleAsset::Kind::CubeTexture) {
            seeds.Add(asset.name + ".asset", asset.bytes);
        }
    }
}

FUZZ_SEEDS(TextureAssetFuzz) {
    for (const SampleAsset& asset : testsupport::SampleAssets()) {
        if (asset.kind == SampleAsset::Kind::Texture2D || asset.kind == SampleAsset::Kind::CubeTexture) {
            seeds.Add(asset.name + ".asset", asset.bytes);
        }
    }
}

FUZZ_SEEDS(BundlePathFuzz) {
    // The length is needed because the leading zero byte would end the string at once: 1 + 12 for
    // the path + newline + 1 letter = 15.
    seeds.Add("plain", std::string("\x00maps/b.asset\nb", 15));
    seeds.Add("climbing", std::string("\x01../b.asset\n../../etc/b"));
    seeds.Add("backslashes", std::string("\x03maps\\..\\b.asset\nmaps\\..\\..\\b"));
    seeds.Add("scaled", std::string("\x03maps/./b.asset\n./b"));
}
