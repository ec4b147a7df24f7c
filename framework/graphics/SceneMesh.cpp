/*
 * Ties parts to their mesh and draws them through the device. Linking gives each part a plain
 * pointer back to the mesh, which the part uses to keep the mesh's effect list current; the mesh
 * clears that pointer when it lets go of the part. Drawing first checks the parts, then binds
 * buffers and runs the effect's passes part by part.
 */
#include "framework/graphics/SceneMesh.h"

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/ShaderPass.h"
#include "framework/graphics/ShaderTechnique.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

namespace {

constexpr std::int32_t TriangleList = 0;

}  // namespace

SceneMesh::SceneMesh(std::shared_ptr<RenderDevice> device, std::vector<std::shared_ptr<SceneMeshPart>> parts)
    : device_(std::move(device)), parts_(std::move(parts)) {
    LinkParts();
    // Effects given before the mesh existed would otherwise never get the model's matrices.
    for (const auto& part : parts_) {
        // Parts carrying effects A, A, B leave A, B in the list: the check keeps a shared effect
        // from being entered twice.
        if (part->effect_ && !effects_.Contains(part->effect_.get())) {
            effects_.Add(part->effect_);
        }
    }
}

SceneMesh::~SceneMesh() { UnlinkParts(); }

void SceneMesh::SetParts(SceneMeshPartCollection parts) {
    // Checked before unlinking, so that a missing part throws while the old parts are still in
    // place and linked.
    for (const auto& part : parts) {
        if (!part) {
            throw ArgumentNullError("a mesh cannot hold a missing part");
        }
    }
    // Unlinking must come before linking: a part found in both the old and the new list would
    // otherwise end up without its mesh.
    UnlinkParts();
    parts_ = std::move(parts);
    LinkParts();
}

void SceneMesh::LinkParts() {
    // The whole list is checked before the first link is set. When the constructor throws, the
    // destructor does not run, so a part linked by then would keep a pointer to a dead mesh.
    for (const auto& part : parts_) {
        if (!part) {
            throw ArgumentNullError("a mesh cannot hold a missing part");
        }
    }
    for (const auto& part : parts_) {
        part->parentMesh_ = this;
    }
}

void SceneMesh::UnlinkParts() noexcept {
    for (const auto& part : parts_) {
        // A part that has since been linked to another mesh keeps that newer link.
        if (part && part->parentMesh_ == this) {
            part->parentMesh_ = nullptr;
        }
    }
}

void SceneMesh::Draw() {
    if (!device_) {
        throw InvalidOperationError("a mesh without a device cannot draw");
    }
    // Effects run caller code while parts draw; walking a copy of the view keeps its list alive.
    const SceneMeshPartCollection parts = parts_;
    for (const auto& part : parts) {
        // Parts without triangles skip the checks below too, so they may lack an effect or
        // buffers.
        if (!part || part->triangleCount_ <= 0) {
            continue;
        }
        if (!part->effect_ || !part->effect_->GetSelectedTechnique()) {
            throw InvalidOperationError("a mesh part to draw has no effect or its effect no technique");
        }
        if (!part->vertexBuffer_ || !part->indexBuffer_) {
            throw InvalidOperationError("a mesh part to draw lacks its vertex or index buffer");
        }
    }
    // A second walk, so that a faulty last part throws before the first one has been bound or
    // drawn.
    for (const auto& part : parts) {
        if (!part || part->triangleCount_ <= 0) {
            continue;
        }
        device_->BindVertexBuffer(part->vertexBuffer_);
        device_->SetIndexBuffer(part->indexBuffer_);
        // Held here: a pre-apply step may give this mesh part another effect mid-walk.
        const std::shared_ptr<ShaderEffect> effect = part->effect_;
        if (!effect) {
            throw InvalidOperationError("a mesh part lost its effect while the mesh was drawing");
        }
        // The pre-apply step of a pass may select another technique; the walk follows it.
        for (std::int32_t i = 0;; ++i) {
            const std::shared_ptr<ShaderTechnique> technique = effect->GetSelectedTechnique();
            if (!technique) {
                throw InvalidOperationError("a mesh part's effect was left without a technique");
            }
            // The count is read anew each round: if pass 0 of a three-pass technique selects a
            // one-pass technique, i is 1 at the next check and the part is finished.
            if (i >= technique->GetPasses().Count()) {
                break;
            }
            const std::shared_ptr<ShaderPass> pass = technique->GetPasses().GetAt(i);
            if (!pass) {
                continue;
            }
            pass->Apply();
            device_->DrawIndexed(TriangleList, part->baseVertex_, part->firstIndex_, part->triangleCount_);
        }
    }
}

}  // namespace fw
