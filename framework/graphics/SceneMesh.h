#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/SceneEffectCollection.h"
#include "framework/graphics/SceneMeshPartCollection.h"
#include "framework/math/BoundSphere.h"

namespace fw {

class RenderDevice;
class SceneBone;
class SceneMeshPart;

// A mesh of a model: parts drawn through the device's indexed draw, hanging on one bone. Its effect
// collection holds every effect its parts use, once each, for the model to set matrices on.
class SceneMesh {
public:
    // Links every part to this mesh (ArgumentNullError for a missing part) and collects the effects
    // the parts already carry. The device is not checked here; drawing needs it.
    SceneMesh(std::shared_ptr<RenderDevice> device, std::vector<std::shared_ptr<SceneMeshPart>> parts);
    ~SceneMesh();
    SceneMesh(const SceneMesh&) = delete;
    SceneMesh& operator=(const SceneMesh&) = delete;

    // Draws each part of at least one triangle: binds its buffers, then for every pass of its
    // effect's current technique applies the pass and draws the mesh part's triangle list. Checked first,
    // before any state changes: InvalidOperationError without a device, and for a part to draw that
    // lacks an effect, a vertex buffer or an index buffer.
    void Draw();

    const std::shared_ptr<RenderDevice>& GetDevice() const noexcept { return device_; }
    const BoundSphere& GetBounds() const noexcept { return bounds_; }
    void SetBounds(const BoundSphere& bounds) noexcept { bounds_ = bounds; }
    SceneEffectCollection& GetEffects() noexcept { return effects_; }
    const SceneEffectCollection& GetEffects() const noexcept { return effects_; }
    void SetEffects(SceneEffectCollection effects) { effects_ = std::move(effects); }
    const SceneMeshPartCollection& GetParts() const noexcept { return parts_; }
    // Unlinks the old parts from this mesh and links the new ones; the effects stay as they are.
    void SetParts(SceneMeshPartCollection parts);
    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // None when unset, and once the bone is gone.
    std::shared_ptr<SceneBone> GetOwnerBone() const noexcept { return ownerBone_.lock(); }
    void SetOwnerBone(const std::shared_ptr<SceneBone>& bone) noexcept { ownerBone_ = bone; }
    const std::any& GetTag() const noexcept { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }

private:
    void LinkParts();
    void UnlinkParts() noexcept;

    std::shared_ptr<RenderDevice> device_;
    SceneEffectCollection effects_;
    SceneMeshPartCollection parts_;
    std::string name_;
    // Bones own their meshes, so the mesh only refers to its bone.
    std::weak_ptr<SceneBone> ownerBone_;
    std::any tag_;
    BoundSphere bounds_;
};

}  // namespace fw
