#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/SceneBoneCollection.h"
#include "framework/math/Matrix4.h"

namespace fw {

class SceneMesh;

// A node of a model's bone tree: a transform relative to its parent, the children below it and the
// meshes hanging on it. Children are owned by their parent; the parent link does not own, so a tree
// holds no cycle of ownership.
class SceneBone {
public:
    SceneBone();
    // Takes a deep chain of children apart in a loop, so that its destruction cannot exhaust the
    // stack.
    ~SceneBone();
    SceneBone(const SceneBone&) = delete;
    SceneBone& operator=(const SceneBone&) = delete;

    // Appends the child (ArgumentNullError without one); from then on the children view shows the
    // live child list.
    void AppendChildBone(std::shared_ptr<SceneBone> bone);
    // Appends the mesh to the meshes hanging on this bone.
    void AddMesh(std::shared_ptr<SceneMesh> mesh) { meshList_.push_back(std::move(mesh)); }

    // The bone's own mesh list, not a copy.
    std::vector<std::shared_ptr<SceneMesh>>& GetMeshes() noexcept { return meshList_; }
    const std::vector<std::shared_ptr<SceneMesh>>& GetMeshes() const noexcept { return meshList_; }
    void SetMeshes(std::vector<std::shared_ptr<SceneMesh>> meshes) { meshList_ = std::move(meshes); }
    const SceneBoneCollection& GetChildren() const noexcept { return children_; }
    void SetChildren(SceneBoneCollection children) { children_ = std::move(children); }
    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // None for the root, and once the parent is gone.
    std::shared_ptr<SceneBone> GetParent() const noexcept { return parent_.lock(); }
    void SetParent(const std::shared_ptr<SceneBone>& parent) noexcept { parent_ = parent; }
    std::int32_t GetIndex() const noexcept { return index_; }
    void SetIndex(std::int32_t index) noexcept { index_ = index; }
    const Matrix4& GetTransform() const noexcept { return transform_; }
    void SetTransform(const Matrix4& transform) noexcept { transform_ = transform; }
    const Matrix4& GetAbsoluteTransform() const noexcept { return absoluteTransform_; }
    void SetAbsoluteTransform(const Matrix4& transform) noexcept { absoluteTransform_ = transform; }

private:
    // Moves the children into pending when nothing but this bone holds the child list.
    void ReleaseChildrenInto(std::vector<std::shared_ptr<SceneBone>>& pending) noexcept;

    std::shared_ptr<std::vector<std::shared_ptr<SceneBone>>> childList_;
    std::vector<std::shared_ptr<SceneMesh>> meshList_;
    SceneBoneCollection children_;
    std::string name_;
    std::weak_ptr<SceneBone> parent_;
    std::int32_t index_ = 0;
    Matrix4 transform_;
    Matrix4 absoluteTransform_;
};

}  // namespace fw
