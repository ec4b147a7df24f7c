/*
 * Flattens a ModelSource into a sequence of fields in which counts precede the items they govern.
 * Bone references share one helper whose field width follows from the total bone count, so that
 * count goes out before any reference.
 */
#include "tools/writers/ModelAssetWriter.h"

namespace testsupport {

void ModelAssetWriter::WriteBoneReference(AssetWriter& writer, std::size_t boneCount, std::int32_t index) {
    // An index of -1 becomes 0 and index 4 becomes 5. With 254 bones the highest stored value is
    // 254, which still fits one byte.
    const std::uint32_t stored = static_cast<std::uint32_t>(index + 1);
    if (boneCount < 255) {
        writer.WriteByte(static_cast<std::uint8_t>(stored));
    } else {
        writer.WriteUInt32(stored);
    }
}

void ModelAssetWriter::WriteModel(AssetWriter& writer, std::int32_t textReader, const ModelSource& model) {
    const std::size_t boneCount = model.bones.size();
    writer.WriteUInt32(static_cast<std::uint32_t>(boneCount));
    for (const ModelSource::Bone& bone : model.bones) {
        writer.WriteVarInt(textReader).WriteString(bone.name).WriteMatrix4(bone.transform);
    }
    // The hierarchy needs a second pass: it follows the names and transforms of all bones.
    for (const ModelSource::Bone& bone : model.bones) {
        WriteBoneReference(writer, boneCount, bone.parent);
        writer.WriteUInt32(static_cast<std::uint32_t>(bone.children.size()));
        for (const std::int32_t child : bone.children) {
            WriteBoneReference(writer, boneCount, child);
        }
    }
    writer.WriteInt32(static_cast<std::int32_t>(model.meshes.size()));
    for (const ModelSource::Mesh& mesh : model.meshes) {
        writer.WriteVarInt(textReader).WriteString(mesh.name);
        WriteBoneReference(writer, boneCount, mesh.bone);
        // The 0 stands for the mesh's absent tag.
        writer.WriteSphere(mesh.bounds).WriteVarInt(0).WriteInt32(static_cast<std::int32_t>(mesh.parts.size()));
        for (const ModelSource::Part& part : mesh.parts) {
            writer.WriteInt32(part.baseVertex).WriteInt32(part.vertexCount).WriteInt32(part.firstIndex);
            writer.WriteInt32(part.triangleCount).WriteVarInt(0);
            // Written unshifted, unlike bone references, because these indices are already
            // 1-based.
            writer.WriteVarInt(part.vertexBuffer).WriteVarInt(part.indexBuffer).WriteVarInt(part.effect);
        }
    }
    WriteBoneReference(writer, boneCount, model.root);
    writer.WriteVarInt(0);
}

}  // namespace testsupport
