/*
 * Keeps a list of shared effects and walks it by position. The collection and its enumerators hold
 * the same list, so a walk sees additions and removals made meanwhile. Effects are matched by
 * address, not by content.
 */
#include "framework/graphics/SceneEffectCollection.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

SceneEffectEnumerator::SceneEffectEnumerator(const SceneEffectCollection& collection) noexcept
    : items_(collection.ItemArray()) {}

bool SceneEffectEnumerator::MoveNext() noexcept {
    const auto count = static_cast<std::int64_t>(items_->size());
    // The position stops at the count: with two effects it goes -1, 0, 1, 2 and further calls keep
    // returning false.
    if (position_ < count) {
        ++position_;
    }
    return position_ < count;
}

const std::shared_ptr<ShaderEffect>& SceneEffectEnumerator::Current() const {
    if (position_ < 0 || position_ >= static_cast<std::int64_t>(items_->size())) {
        throw IndexOutOfRangeError("the walk over the mesh effects is not on an effect");
    }
    return (*items_)[static_cast<std::size_t>(position_)];
}

const std::shared_ptr<ShaderEffect>& SceneEffectCollection::At(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw IndexOutOfRangeError("effect index " + std::to_string(index) + " outside the mesh's effects");
    }
    return (*items_)[static_cast<std::size_t>(index)];
}

std::int32_t SceneEffectCollection::IndexOf(const ShaderEffect* effect) const noexcept {
    for (std::size_t i = 0; i < items_->size(); ++i) {
        if ((*items_)[i].get() == effect) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void SceneEffectCollection::Add(std::shared_ptr<ShaderEffect> effect) {
    if (!effect) {
        throw ArgumentNullError("a mesh's effects cannot hold a missing effect");
    }
    // Duplicates are not refused here; callers that want each effect once ask Contains first.
    items_->push_back(std::move(effect));
}

bool SceneEffectCollection::Remove(const ShaderEffect* effect) {
    const std::int32_t index = IndexOf(effect);
    if (index < 0) {
        return false;
    }
    // Later effects move down one index, and the erased entry may have been the last owner, so the
    // caller's raw pointer may dangle afterwards.
    items_->erase(items_->begin() + index);
    return true;
}

}  // namespace fw
