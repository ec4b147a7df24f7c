/*
 * Reads a model from an asset: its bones and their links, its meshes with their parts, the root
 * bone and a tag. Without an existing model it builds a new one from these; with one, it refills
 * only the mesh parts of that model and reads the rest merely to move through the stream. The
 * order of the reads is the stream layout and must not change. Buffers and effects reach the parts
 * through callbacks, as they are shared resources.
 */
#include "framework/content/SceneModelReader.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ElementReading.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

namespace {

std::int32_t ReadCount(AssetReader& input, const char* what) {
    const std::int32_t count = input.ReadInt32();
    if (count < 0) {
        throw ContentLoadError(std::string("a model with ") + std::to_string(count) + " " + what);
    }
    return count;
}

// A bone reference that must name a bone.
const std::shared_ptr<SceneBone>& RequiredBone(const std::vector<std::shared_ptr<SceneBone>>& bones,
                                               std::int32_t index, const char* what) {
    // Only the missing reference needs a test, because ReadBoneReference has already refused
    // indexes past the last bone. The result refers into the vector, so it must not be used once
    // the vector has been moved from.
    if (index < 0) {
        throw IndexOutOfRangeError(std::string(what) + " names no bone");
    }
    return bones[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<SceneBone>> ReadBones(AssetReader& input, std::uint32_t count) {
    std::vector<std::shared_ptr<SceneBone>> bones;
    // The count comes from the file, so the space set aside up front is capped and the vector
    // grows as bones arrive.
    bones.reserve(std::min<std::size_t>(count, ElementReading::ReserveLimit));
    for (std::uint32_t i = 0; i < count; ++i) {
        auto bone = std::make_shared<SceneBone>();
        bone->SetName(input.ReadIndexed<std::string>());
        bone->SetTransform(input.ReadMatrix4());
        bone->SetIndex(static_cast<std::int32_t>(i));
        bones.push_back(std::move(bone));
    }
    // Parents own their children, so child links that looped back would keep the bones alive for
    // ever, and transforms are computed parents first: every link must point from an earlier bone
    // to a later one, and no bone may be adopted twice.
    std::vector<bool> adopted(bones.size(), false);
    // Links come in a second pass, since a bone may name children that are stored after it.
    for (std::uint32_t i = 0; i < count; ++i) {
        SceneBone& bone = *bones[i];
        const std::int32_t parent = SceneModelReader::ReadBoneReference(input, count);
        if (parent >= 0) {
            if (static_cast<std::uint32_t>(parent) >= i) {
                throw ContentLoadError("bone " + std::to_string(i) + " names a later bone as its parent");
            }
            bone.SetParent(bones[static_cast<std::size_t>(parent)]);
        }
        const std::uint32_t childCount = input.ReadUInt32();
        for (std::uint32_t c = 0; c < childCount; ++c) {
            const std::int32_t child = SceneModelReader::ReadBoneReference(input, count);
            if (child < 0) {
                continue;
            }
            const auto at = static_cast<std::size_t>(child);
            // For bone 2, children 1 and 2 are refused and child 3 is accepted once; a second
            // mention of bone 3, by this bone or another, is refused.
            if (static_cast<std::uint32_t>(child) <= i || adopted[at]) {
                throw ContentLoadError("bone " + std::to_string(i) + " adopts bone " + std::to_string(child) +
                                       ", which is not a later bone of its own");
            }
            adopted[at] = true;
            bone.AppendChildBone(bones[at]);
        }
    }
    return bones;
}

// Reads a part's fields into it and registers the fix-ups that hand it its shared resources.
void ReadPart(AssetReader& input, const std::shared_ptr<SceneMeshPart>& part) {
    part->SetBaseVertex(input.ReadInt32());
    part->SetVertexCount(input.ReadInt32());
    part->SetFirstIndex(input.ReadInt32());
    part->SetTriangleCount(input.ReadInt32());
    part->SetTag(input.ReadIndexedObject({}));
    // Each callback owns a share of the part, which keeps it alive until the resource is handed
    // over.
    input.ReadSharedReference<std::shared_ptr<VertexBufferObject>>(
        [part](std::shared_ptr<VertexBufferObject> buffer) { part->AssignVertexBuffer(std::move(buffer)); });
    input.ReadSharedReference<std::shared_ptr<IndexBufferObject>>(
        [part](std::shared_ptr<IndexBufferObject> buffer) { part->SetIndexBuffer(std::move(buffer)); });
    input.ReadSharedReference<std::shared_ptr<ShaderEffect>>(
        [part](std::shared_ptr<ShaderEffect> effect) { part->ReplaceEffect(std::move(effect)); });
}

}  // namespace

std::int32_t SceneModelReader::ReadBoneReference(AssetReader& input, std::uint32_t boneCount) {
    // The bone count sets the width of a reference: one byte below 255 bones, four bytes from 255
    // on. The stored number is the index plus one, with 0 for no bone. With 10 bones, 4 gives
    // index 3, 10 gives index 9 and 11 is refused.
    const std::uint32_t stored = boneCount < 255 ? input.ReadByte() : input.ReadUInt32();
    // Must come before the subtraction below, which would wrap around for an unsigned 0.
    if (stored == 0) {
        return -1;
    }
    if (stored - 1 >= boneCount) {
        throw IndexOutOfRangeError("bone reference " + std::to_string(stored) + " in a model of " +
                                   std::to_string(boneCount) + " bones");
    }
    return static_cast<std::int32_t>(stored - 1);
}

std::shared_ptr<SceneModel> SceneModelReader::Read(AssetReader& input, std::shared_ptr<SceneModel> existing) {
    const std::uint32_t boneCount = input.ReadUInt32();
    // Bone indexes are handed on as std::int32_t with -1 for none, so the count has to fit that
    // type.
    if (boneCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ContentLoadError("a model of " + std::to_string(boneCount) + " bones");
    }
    std::vector<std::shared_ptr<SceneBone>> bones = ReadBones(input, boneCount);

    // A graphics device is demanded only when new meshes and a new model are to be made.
    std::shared_ptr<RenderDevice> device = existing ? nullptr : input.RequireGraphicsDevice("the model");
    const std::int32_t meshCount = ReadCount(input, "meshes");
    std::vector<std::shared_ptr<SceneMesh>> meshes;
    meshes.reserve(std::min<std::size_t>(static_cast<std::size_t>(meshCount), ElementReading::ReserveLimit));
    for (std::int32_t m = 0; m < meshCount; ++m) {
        std::string name = input.ReadIndexed<std::string>();
        const std::int32_t boneIndex = ReadBoneReference(input, boneCount);
        const BoundSphere bounds = input.ReadBoundSphere();
        AssetObject tag = input.ReadIndexedObject({});
        const std::int32_t partCount = ReadCount(input, "mesh parts");
        const SceneMesh* existingMesh = nullptr;
        if (existing) {
            // Existing meshes and parts are matched by position: mesh m of the file refills mesh
            // m, and part j refills its part j.
            existingMesh = existing->GetMeshes().At(m).get();
        }
        std::vector<std::shared_ptr<SceneMeshPart>> parts;
        parts.reserve(std::min<std::size_t>(static_cast<std::size_t>(partCount), ElementReading::ReserveLimit));
        for (std::int32_t j = 0; j < partCount; ++j) {
            std::shared_ptr<SceneMeshPart> part =
                existingMesh != nullptr ? existingMesh->GetParts().At(j) : std::make_shared<SceneMeshPart>();
            ReadPart(input, part);
            parts.push_back(std::move(part));
        }
        // The parts have been refilled at this point; the name, bone, bounds and tag just read are
        // dropped.
        if (existing) {
            continue;
        }
        const std::shared_ptr<SceneBone>& bone = RequiredBone(bones, boneIndex, "a mesh's parent bone reference");
        // The device is copied for each mesh, because the model still needs it after the loop.
        auto mesh = std::make_shared<SceneMesh>(device, std::move(parts));
        mesh->SetTag(std::move(tag));
        mesh->SetName(std::move(name));
        mesh->SetOwnerBone(bone);
        bone->AddMesh(mesh);
        mesh->SetBounds(bounds);
        meshes.push_back(std::move(mesh));
    }

    const std::int32_t rootIndex = ReadBoneReference(input, boneCount);
    if (existing) {
        // The model's tag ends the data and is consumed here, but the existing model keeps the tag
        // it has.
        input.ReadIndexedObject({});
        return existing;
    }
    // Copied rather than bound by reference, because the vector of bones is moved into the model
    // below. A new model needs at least one bone: with none, the reference can only be "no bone",
    // which is refused here.
    const std::shared_ptr<SceneBone> root = RequiredBone(bones, rootIndex, "the root bone reference");
    std::shared_ptr<SceneModel> model;
    // These two error types are reported as a load error with the original as its cause; others
    // pass through unchanged.
    try {
        model = std::make_shared<SceneModel>(std::move(device), std::move(bones), std::move(meshes));
        model->SetRoot(root);
        model->ApplyRootTransform();
    } catch (const ArgumentError&) {
        throw ContentLoadError("the model's bones do not form a hierarchy", std::current_exception());
    } catch (const InvalidOperationError&) {
        throw ContentLoadError("the model's bones do not form a hierarchy", std::current_exception());
    }
    // The tag is stored last, and building the model takes nothing from the stream, so it can be
    // read this late.
    model->SetTag(input.ReadIndexedObject({}));
    return model;
}

}  // namespace fw
