/*
 * Swaps a part's effect and keeps the parent mesh's effect list matching what its parts use.
 */
#include "framework/graphics/SceneMeshPart.h"

#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

void SceneMeshPart::ReplaceEffect(std::shared_ptr<ShaderEffect> value) {
    if (value == effect_) {
        return;
    }
    if (parentMesh_ != nullptr && effect_) {
        bool usedElsewhere = false;
        // With two parts on A, moving the first to B keeps A listed; moving the second as well
        // removes it.
        for (const auto& part : parentMesh_->GetParts()) {
            if (part && part.get() != this && part->effect_ == effect_) {
                usedElsewhere = true;
                break;
            }
        }
        if (!usedElsewhere) {
            parentMesh_->GetEffects().Remove(effect_.get());
        }
    }
    // Assigned only after the removal above, which still needs the old effect.
    effect_ = std::move(value);
    if (parentMesh_ != nullptr && effect_ && !parentMesh_->GetEffects().Contains(effect_.get())) {
        parentMesh_->GetEffects().Add(effect_);
    }
}

}  // namespace fw

