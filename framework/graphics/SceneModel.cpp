/*
 * Computes the bone transforms of a model and draws its meshes with them. There are two separate
 * chains: one walks the tree below the root and stores absolute transforms in the bones, the other
 * runs along the bone list and writes into an array. Drawing uses the second, into one scratch
 * array shared by the models of the process, then hands each mesh's effects their matrices and
 * draws the mesh. The list chain relies on a parent standing before its child; this is checked
 * when bones are set and again at use, because bones can be changed from outside.
 */
#include "framework/graphics/SceneModel.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

namespace {

// Only ApplyRootTransform applies this scale; the array from CollectAbsoluteTransforms, and so
// Draw, works without it.
constexpr float RootScale = 0.01f;

// Every bone below the root, parents before children, each with the bone whose absolute transform
// it builds on (none for the root's children, which build on the scaled root). Walked without
// recursion, so a deep chain cannot exhaust the stack, and a bone reached twice (a cycle, or a bone
// under two parents) is refused.
std::vector<std::pair<SceneBone*, const SceneBone*>> BonesBelow(const SceneBone& root) {
    std::vector<std::pair<SceneBone*, const SceneBone*>> order;
    std::vector<std::pair<SceneBone*, const SceneBone*>> pending;
    // The root counts as reached from the start, so a bone chain leading back to it is refused
    // like any other repeat.
    std::unordered_set<const SceneBone*> reached{&root};
    const auto pushChildren = [&pending](const SceneBone& bone, const SceneBone* parent) {
        const auto& children = bone.GetChildren();
        // Children are pushed last to first because the stack hands them back in reverse. With
        // children A and B under the root and C under A, the order comes out as A, C, B. Missing
        // children are passed over.
        for (auto it = children.end(); it != children.begin();) {
            --it;
            if (*it) {
                pending.emplace_back(it->get(), parent);
            }
        }
    };
    pushChildren(root, nullptr);
    while (!pending.empty()) {
        // The entry is copied, not referenced: the pop ends the element's life, and pushing the
        // children may move the vector's storage.
        const auto entry = pending.back();
        pending.pop_back();
        if (!reached.insert(entry.first).second) {
            throw InvalidOperationError("the bones below the root do not form a tree: bone \"" +
                                        entry.first->GetName() + "\" is reached twice");
        }
        order.push_back(entry);
        pushChildren(*entry.first, entry.first);
    }
    return order;
}

}  // namespace

SceneModel::SceneModel(std::shared_ptr<RenderDevice> device, std::vector<std::shared_ptr<SceneBone>> bones,
                       std::vector<std::shared_ptr<SceneMesh>> meshes)
    : device_(std::move(device)), bones_(std::move(bones)), meshes_(std::move(meshes)) {
    if (!device_) {
        throw ArgumentNullError("a model needs a device");
    }
    // The checks run on the members because the arguments have already been moved from. The root
    // is not set here; ApplyRootTransform throws until SetRoot has supplied one.
    CheckBones(bones_);
    CheckMeshes(meshes_);
}

// The array is made on first use and lives until the process ends. Its contents are only
// meaningful during a draw, which overwrites the entries it needs.
std::vector<Matrix4>& SceneModel::BoneScratch() noexcept {
    static std::vector<Matrix4> scratch;
    return scratch;
}

void SceneModel::CheckBones(const SceneBoneCollection& bones) {
    for (std::int32_t i = 0; i < bones.Count(); ++i) {
        const auto& bone = bones.At(i);
        if (!bone) {
            throw ArgumentNullError("a model cannot hold a missing bone");
        }
        if (bone->GetIndex() != i) {
            throw ArgumentError("bone \"" + bone->GetName() + "\" at position " + std::to_string(i) +
                                " carries index " + std::to_string(bone->GetIndex()));
        }
        const auto parent = bone->GetParent();
        if (!parent) {
            continue;
        }
        // Each bone's transform builds on its parent's, so the parent must be computed first.
        const std::int32_t parentIndex = parent->GetIndex();
        // The index alone is not enough: a parent with index 1 must also be the very bone at
        // position 1, or the chain would build on a stranger's transform. The bone at position 0
        // can have no parent, since no index lies below 0.
        if (parentIndex < 0 || parentIndex >= i || bones.At(parentIndex) != parent) {
            throw ArgumentError("bone \"" + bone->GetName() + "\" at position " + std::to_string(i) +
                                " has a parent that is not an earlier bone of the model");
        }
    }
}

void SceneModel::CheckMeshes(const SceneMeshCollection& meshes) {
    for (const auto& mesh : meshes) {
        if (!mesh) {
            throw ArgumentNullError("a model cannot hold a missing mesh");
        }
    }
}

// The new list is checked before it replaces the old one, so a refused list leaves the model as it
// was. Meshes are not matched against the new bones here; Draw does that.
void SceneModel::SetBones(SceneBoneCollection bones) {
    CheckBones(bones);
    bones_ = std::move(bones);
}

void SceneModel::SetMeshes(SceneMeshCollection meshes) {
    CheckMeshes(meshes);
    meshes_ = std::move(meshes);
}

void SceneModel::ApplyRootTransform() {
    if (!root_) {
        throw InvalidOperationError("a model without a root bone has no transforms to apply");
    }
    // The whole tree is walked before the first transform is written, which is why a malformed
    // tree leaves every bone untouched.
    const auto order = BonesBelow(*root_);
    const Matrix4 start = root_->GetTransform() * Matrix4::ScaleUniform(RootScale);
    // Parents come first in the order, so the absolute transform read from a parent is already the
    // new one. With an identity root, a child moved by 5 along x ends at 0.05.
    for (const auto& [bone, parent] : order) {
        bone->SetAbsoluteTransform(bone->GetTransform() * (parent != nullptr ? parent->GetAbsoluteTransform() : start));
    }
}

// Presence is tested before length because callers pass length 0 for a missing array, which would
// otherwise be reported as too short.
void SceneModel::CheckBoneArray(bool present, std::size_t length) const {
    if (!present) {
        throw ArgumentNullError("a bone transform array is required");
    }
    if (length < static_cast<std::size_t>(bones_.Count())) {
        throw ArgumentOutOfRangeError("a bone transform array needs " + std::to_string(bones_.Count()) +
                                      " elements, it has " + std::to_string(length));
    }
    // The bone list is shared with whoever made the view, so it is checked again at every use.
    for (const auto& bone : bones_) {
        if (!bone) {
            throw InvalidOperationError("a model bone is missing");
        }
    }
}

void SceneModel::CollectAbsoluteTransforms(const ArrayArg<Matrix4>& destination) const {
    CheckBoneArray(destination.has_value(), destination ? destination->size() : 0);
    const std::int32_t count = bones_.Count();
    const std::size_t length = destination->size();
    // The bones may have been relinked since the model was made: check every parent link before
    // the first element is written.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto& bone = bones_.At(i);
        if (const auto parent = bone->GetParent()) {
            const std::int32_t parentIndex = parent->GetIndex();
            // The parent index is held against the array's length first, then against the child's
            // position. With 5 bones and 8 elements, parent index 9 is out of range, while 6 is
            // inside the array but not before its child.
            if (parentIndex < 0 || static_cast<std::size_t>(parentIndex) >= length) {
                throw IndexOutOfRangeError("parent index " + std::to_string(parentIndex) +
                                           " outside the bone transform array");
            }
            if (parentIndex >= i) {
                throw InvalidOperationError("bone \"" + bone->GetName() + "\" comes before its parent");
            }
        }
    }
    std::span<Matrix4> out = *destination;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto& bone = bones_.At(i);
        const auto parent = bone->GetParent();
        const auto at = static_cast<std::size_t>(i);
        if (parent) {
            // The parent's entry was finished in an earlier round, as its index is below i. For
            // the same reason the entry being read is never the one being written.
            Matrix4::MultiplyRef(bone->GetTransform(), out[static_cast<std::size_t>(parent->GetIndex())], out[at]);
        } else {
            out[at] = bone->GetTransform();
        }
    }
}

// Sets each bone's own transform, relative to its parent. Absolute transforms stored in the bones
// stay as they are until ApplyRootTransform runs again.
void SceneModel::AssignBoneTransforms(const ArrayArg<const Matrix4>& source) {
    CheckBoneArray(source.has_value(), source ? source->size() : 0);
    for (std::int32_t i = 0; i < bones_.Count(); ++i) {
        bones_.At(i)->SetTransform((*source)[static_cast<std::size_t>(i)]);
    }
}

void SceneModel::CollectBoneTransforms(const ArrayArg<Matrix4>& destination) const {
    CheckBoneArray(destination.has_value(), destination ? destination->size() : 0);
    for (std::int32_t i = 0; i < bones_.Count(); ++i) {
        (*destination)[static_cast<std::size_t>(i)] = bones_.At(i)->GetTransform();
    }
}

void SceneModel::Draw(const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
    device_->EnsureMainThread();
    // Effects run caller code while meshes draw; walking a copy of the views by index keeps the walk
    // sound even if that code changes the model.
    const SceneMeshCollection meshes = meshes_;
    const std::int32_t count = bones_.Count();
    // One bone index per mesh, in mesh order, kept from the checking pass so that the drawing pass
    // uses the value that was checked even if a bone changes meanwhile.
    std::vector<std::size_t> boneIndices;
    boneIndices.reserve(static_cast<std::size_t>(meshes.Count()));
    for (const auto& mesh : meshes) {
        if (!mesh) {
            throw InvalidOperationError("a model mesh is missing");
        }
        const auto bone = mesh->GetOwnerBone();
        if (!bone) {
            throw InvalidOperationError("mesh \"" + mesh->GetName() + "\" hangs on no bone");
        }
        if (bone->GetIndex() < 0 || bone->GetIndex() >= count) {
            throw IndexOutOfRangeError("mesh \"" + mesh->GetName() + "\" hangs on bone index " +
                                       std::to_string(bone->GetIndex()) + " outside the model's bones");
        }
        boneIndices.push_back(static_cast<std::size_t>(bone->GetIndex()));
        for (const auto& effect : mesh->GetEffects()) {
            if (dynamic_cast<EffectMatrices*>(effect.get()) == nullptr) {
                throw InvalidOperationError("mesh \"" + mesh->GetName() +
                                            "\" has an effect without world, view and projection matrices");
            }
        }
    }

    std::vector<Matrix4>& scratch = BoneScratch();
    if (scratch.size() < static_cast<std::size_t>(count)) {
        scratch = std::vector<Matrix4>(static_cast<std::size_t>(count));
    }
    // The array may be longer than the bone count, left so by a bigger model; the extra entries
    // are not used. Errors raised here still come before the first mesh is drawn.
    CollectAbsoluteTransforms(std::span<Matrix4>(scratch));

    for (std::int32_t m = 0; m < meshes.Count(); ++m) {
        SceneMesh& mesh = *meshes.At(m);
        // The shared array only grows, so the checked index stays inside it.
        const Matrix4 meshWorld = scratch[boneIndices[static_cast<std::size_t>(m)]] * world;
        const SceneEffectCollection& effects = mesh.GetEffects();
        for (std::int32_t e = 0; e < effects.Count(); ++e) {
            // Checked a second time because caller code run by an earlier mesh may have exchanged
            // this mesh's effects since the first pass. By now earlier meshes may already be
            // drawn.
            auto* matrices = dynamic_cast<EffectMatrices*>(effects.At(e).get());
            if (matrices == nullptr) {
                throw InvalidOperationError("mesh \"" + mesh.GetName() +
                                            "\" has an effect without world, view and projection matrices");
            }
            matrices->SetWorld(meshWorld);
            matrices->SetView(view);
            matrices->SetProjection(projection);
        }
        mesh.Draw();
    }
}

}  // namespace fw
