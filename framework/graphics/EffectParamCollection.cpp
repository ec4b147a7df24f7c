/*
 * Holds effect parameters in a fixed order and finds them by position or by name. The name index
 * stores positions, not pointers, so a clone can share it: its copies stand in the same order as
 * their sources. Neither the vector nor the index changes after construction, which keeps every
 * stored position within range.
 */
#include "framework/graphics/EffectParamCollection.h"

#include <utility>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"

namespace fw {

EffectParamCollection::EffectParamCollection(std::vector<std::shared_ptr<EffectParam>> parameters)
    : parameters_(std::move(parameters)) {
    auto index = std::make_shared<NameIndex>(parameters_.size());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i] && !parameters_[i]->GetName().empty()) {
            // emplace keeps an entry that already exists, so the first of two equal names wins:
            // "World", "Tint", "World" gives World 0 and Tint 1, and the third is reached only
            // through GetAt(2).
            index->emplace(parameters_[i]->GetName(), static_cast<std::int32_t>(i));
        }
    }
    nameIndex_ = std::move(index);
}

EffectParamCollection::EffectParamCollection(std::vector<std::shared_ptr<EffectParam>> parameters,
                                             std::shared_ptr<const NameIndex> nameIndex)
    : parameters_(std::move(parameters)), nameIndex_(std::move(nameIndex)) {
    // FindByName dereferences the index without a test, so a null one is refused here. Its
    // positions are not checked: they must fit this vector.
    if (!nameIndex_) {
        throw ArgumentNullError("name index");
    }
}

const std::shared_ptr<EffectParamCollection>& EffectParamCollection::Empty() {
    static const std::shared_ptr<EffectParamCollection> empty =
        std::make_shared<EffectParamCollection>(std::vector<std::shared_ptr<EffectParam>>{});
    return empty;
}

std::shared_ptr<EffectParamCollection> EffectParamCollection::Clone() const {
    // Empty collections hold nothing to copy, so their clones all share one instance.
    if (parameters_.empty()) {
        return Empty();
    }
    std::vector<std::shared_ptr<EffectParam>> copies;
    copies.reserve(parameters_.size());
    for (const std::shared_ptr<EffectParam>& parameter : parameters_) {
        copies.push_back(std::make_shared<EffectParam>(*parameter));
    }
    return std::make_shared<EffectParamCollection>(std::move(copies), nameIndex_);
}

const std::shared_ptr<EffectParam>& EffectParamCollection::GetAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) {
        throw IndexOutOfRangeError("parameter index " + std::to_string(index) + " of " +
                                   std::to_string(parameters_.size()));
    }
    return parameters_[static_cast<std::size_t>(index)];
}

std::shared_ptr<EffectParam> EffectParamCollection::FindByName(std::string_view name) const {
    const auto found = nameIndex_->find(std::string(name));
    if (found == nameIndex_->end()) {
        return nullptr;
    }
    return parameters_[static_cast<std::size_t>(found->second)];
}

}  // namespace fw
