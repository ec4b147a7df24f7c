/*
 * Implements lookup, walking and cloning for the pass list, and lookup and cloning for the
 * technique list. Cloning runs top down: the technique list builds a new technique for each of its
 * own, which clones its pass list, which builds new passes bound to the given effect. Index access
 * throws when out of range, while a search by name returns null.
 */
#include "framework/graphics/ShaderPassList.h"

#include "framework/base/Errors.h"
#include "framework/graphics/ShaderTechniqueList.h"

namespace fw {

bool ShaderPassList::Iterator::Advance() noexcept {
    const auto length = static_cast<std::int32_t>(passes_->size());
    if (position_ < length) {
        current_ = (*passes_)[static_cast<std::size_t>(position_)].get();
        ++position_;
        return true;
    }
    // One past the length marks a finished walk, as the length itself still means that the last
    // pass is current. With two passes the position goes 0, 1, 2, 3 and then stays at 3 however
    // often Advance is called.
    position_ = length + 1;
    current_ = nullptr;
    return false;
}

ShaderPass* ShaderPassList::Iterator::CheckedCurrent() const {
    // Before the first Advance the position is 0, so this does not throw but returns null, even
    // for an empty list.
    if (position_ == static_cast<std::int32_t>(passes_->size()) + 1) {
        throw InvalidOperationError("the pass walk has ended");
    }
    return current_;
}

ShaderPassList ShaderPassList::Clone(ShaderEffect* effect) const {
    std::vector<std::shared_ptr<ShaderPass>> copies;
    copies.reserve(passes_.size());
    for (const std::shared_ptr<ShaderPass>& pass : passes_) {
        // The entry is dereferenced, so a list to be cloned must hold no null passes.
        copies.push_back(std::make_shared<ShaderPass>(effect, *pass));
    }
    return ShaderPassList(std::move(copies));
}

const std::shared_ptr<ShaderPass>& ShaderPassList::GetAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= passes_.size()) {
        throw IndexOutOfRangeError("pass index " + std::to_string(index) + " of " + std::to_string(passes_.size()));
    }
    return passes_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ShaderPass> ShaderPassList::FindByName(std::string_view name) const {
    for (const std::shared_ptr<ShaderPass>& pass : passes_) {
        // The match is exact and case-sensitive, and the first of several equal names wins.
        if (pass && pass->GetName() == name) {
            return pass;
        }
    }
    return nullptr;
}

ShaderTechniqueList ShaderTechniqueList::Clone(ShaderEffect* effect) const {
    std::vector<std::shared_ptr<ShaderTechnique>> copies;
    copies.reserve(techniques_.size());
    for (const std::shared_ptr<ShaderTechnique>& technique : techniques_) {
        copies.push_back(std::make_shared<ShaderTechnique>(effect, *technique));
    }
    return ShaderTechniqueList(std::move(copies));
}

const std::shared_ptr<ShaderTechnique>& ShaderTechniqueList::GetAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= techniques_.size()) {
        throw IndexOutOfRangeError("technique index " + std::to_string(index) + " of " +
                                   std::to_string(techniques_.size()));
    }
    return techniques_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ShaderTechnique> ShaderTechniqueList::FindByName(std::string_view name) const {
    for (const std::shared_ptr<ShaderTechnique>& technique : techniques_) {
        if (technique && technique->GetName() == name) {
            return technique;
        }
    }
    return nullptr;
}

std::int32_t ShaderTechniqueList::IndexOf(const ShaderTechnique* technique) const noexcept {
    for (std::size_t i = 0; i < techniques_.size(); ++i) {
        // Compares addresses, not names, so a technique from a clone of the effect is not found
        // here.
        if (techniques_[i].get() == technique) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace fw
