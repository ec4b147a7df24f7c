/*
 * Appends children to a shared list that the children view reads, and takes the tree apart through
 * a pending list, where a solely owned bone hands over its children before it dies.
 */
#include "framework/graphics/SceneBone.h"

#include "framework/base/Errors.h"
#include "framework/graphics/SceneMesh.h"

namespace fw {

// The children view starts over a list of its own, so that it reads empty until a child arrives.
SceneBone::SceneBone() : childList_(std::make_shared<std::vector<std::shared_ptr<SceneBone>>>()) {}

SceneBone::~SceneBone() {
    std::vector<std::shared_ptr<SceneBone>> pending;
    ReleaseChildrenInto(pending);
    while (!pending.empty()) {
        std::shared_ptr<SceneBone> bone = std::move(pending.back());
        pending.pop_back();
        // At count 1 the bone dies at the end of this round; with its children already moved out,
        // its own destructor does not recurse.
        if (bone.use_count() == 1) {
            bone->ReleaseChildrenInto(pending);
        }
    }
}

void SceneBone::ReleaseChildrenInto(std::vector<std::shared_ptr<SceneBone>>& pending) noexcept {
    // Once the view shares the list it is a second holder; a further one may still read the list,
    // so the children then stay in it.
    const long holders = children_.ItemArray() == childList_ ? 2 : 1;
    if (childList_.use_count() != holders) {
        return;
    }
    for (auto& child : *childList_) {
        pending.push_back(std::move(child));
    }
    childList_->clear();
}

void SceneBone::AppendChildBone(std::shared_ptr<SceneBone> bone) {
    if (!bone) {
        throw ArgumentNullError("a bone cannot take a missing child");
    }
    childList_->push_back(std::move(bone));
    children_ = SceneBoneCollection(SceneBoneCollection::Items(childList_));
}

}  // namespace fw
