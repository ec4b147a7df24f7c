#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/SceneBoneCollection.h"
#include "framework/graphics/SceneMeshCollection.h"
#include "framework/math/ArrayArg.h"
#include "framework/math/Matrix4.h"

namespace fw {

class RenderDevice;

// A drawable 3-D model: a tree of bones and the meshes hanging on them. The bone at position i of
// the bone list carries index i and every bone's parent comes before it, so that the transforms
// relative to the model can be computed in one pass over the list, each from its parent's entry.
class SceneModel {
public:
    // ArgumentNullError without a device or for a missing bone or mesh; ArgumentError when a bone
    // does not carry its position as index or its parent is not an earlier bone of the list.
    SceneModel(std::shared_ptr<RenderDevice> device, std::vector<std::shared_ptr<SceneBone>> bones,
               std::vector<std::shared_ptr<SceneMesh>> meshes);

    const std::shared_ptr<RenderDevice>& GetDevice() const noexcept { return device_; }
    const SceneBoneCollection& GetBones() const noexcept { return bones_; }
    // Checked as the constructor checks its bones.
    void SetBones(SceneBoneCollection bones);
    const SceneMeshCollection& GetMeshes() const noexcept { return meshes_; }
    // ArgumentNullError for a missing mesh.
    void SetMeshes(SceneMeshCollection meshes);
    const std::shared_ptr<SceneBone>& GetRoot() const noexcept { return root_; }
    void SetRoot(std::shared_ptr<SceneBone> root) noexcept { root_ = std::move(root); }
    const std::any& GetTag() const noexcept { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }

    // Writes the absolute transform of every bone below the root: the root's transform scaled by
    // 0.01 starts the chain, each bone's transform is applied before its parent's result. The root's
    // own absolute transform is left alone. InvalidOperationError without a root, or when a bone is
    // reached twice (the bones below the root do not form a tree); nothing is written then.
    void ApplyRootTransform();

    // Draws every mesh: each effect of a mesh gets the world of the mesh's bone (relative to the
    // model) times the given world, and the view and projection. Checked before anything is drawn:
    // InvalidOperationError off the main thread, for a mesh without a bone, and for an effect
    // without the matrix setters; IndexOutOfRangeError for a bone index outside the model's bones.
    void Draw(const Matrix4& world, const Matrix4& view, const Matrix4& projection);

    // destination[i] = bone i's transform, times its parent's entry when it has a parent (no 0.01
    // scale). The three array operations raise ArgumentNullError for a missing array and
    // ArgumentOutOfRangeError for one shorter than the bone count; longer arrays keep their extra
    // elements. Here also IndexOutOfRangeError for a parent index outside the array, and
    // InvalidOperationError for a parent that no longer comes before its child; nothing is written
    // then.
    void CollectAbsoluteTransforms(const ArrayArg<Matrix4>& destination) const;
    // Bone i's transform = source[i].
    void AssignBoneTransforms(const ArrayArg<const Matrix4>& source);
    // destination[i] = bone i's transform.
    void CollectBoneTransforms(const ArrayArg<Matrix4>& destination) const;

    // The matrices Draw computes bone transforms into, shared by every model of the process (main
    // thread only). It only grows, to the bone count of the biggest model drawn.
    static std::size_t SharedBoneScratchLength() noexcept { return BoneScratch().size(); }
    // Empties the shared array, for tests that watch it grow.
    static void ResetSharedBoneScratchForTests() noexcept { BoneScratch() = {}; }

private:
    static std::vector<Matrix4>& BoneScratch() noexcept;
    static void CheckBones(const SceneBoneCollection& bones);
    static void CheckMeshes(const SceneMeshCollection& meshes);
    void CheckBoneArray(bool present, std::size_t length) const;

    std::shared_ptr<RenderDevice> device_;
    SceneBoneCollection bones_;
    SceneMeshCollection meshes_;
    std::shared_ptr<SceneBone> root_;
    std::any tag_;
};

}  // namespace fw
