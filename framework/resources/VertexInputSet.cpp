/*
 * Holds a layout and an instance frequency per slot in two parallel arrays, and compares and
 * hashes sets by them. Only the first count_ slots take part in Equals and GetHash, so leftovers
 * beyond them have no effect; both must keep covering the same fields. The getters are bounded by
 * the slot count instead, so a slot not in use can still be read.
 */
#include "framework/resources/VertexInputSet.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"

namespace fw {

VertexInputSet::VertexInputSet(std::int32_t slotCount) {
    if (slotCount < 0) {
        throw ArgumentOutOfRangeError("vertex slot count " + std::to_string(slotCount));
    }
    // New slots hold a null layout and frequency 0.
    layouts_.resize(static_cast<std::size_t>(slotCount));
    instanceFrequencies_.resize(static_cast<std::size_t>(slotCount));
}

VertexInputSet::VertexInputSet(std::vector<std::shared_ptr<VertexLayout>> layouts,
                               std::vector<std::int32_t> instanceFrequencies, std::int32_t count)
    : layouts_(std::move(layouts)), instanceFrequencies_(std::move(instanceFrequencies)), count_(count) {
    // The sizes are read from the members because the parameters have already been moved from.
    if (layouts_.size() != instanceFrequencies_.size() || count < 0 ||
        static_cast<std::size_t>(count) > layouts_.size()) {
        throw ArgumentError("vertex input arrays of " + std::to_string(layouts_.size()) + " and " +
                            std::to_string(instanceFrequencies_.size()) + " entries with " + std::to_string(count) +
                            " in use");
    }
}

std::size_t VertexInputSet::CheckedSlot(std::int32_t slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= layouts_.size()) {
        throw IndexOutOfRangeError("vertex slot " + std::to_string(slot));
    }
    return static_cast<std::size_t>(slot);
}

const std::shared_ptr<VertexLayout>& VertexInputSet::GetLayout(std::int32_t slot) const {
    return layouts_[CheckedSlot(slot)];
}

std::int32_t VertexInputSet::GetInstanceFrequency(std::int32_t slot) const {
    return instanceFrequencies_[CheckedSlot(slot)];
}

bool VertexInputSet::Equals(const VertexInputSet* other) const noexcept {
    if (other == nullptr) {
        return false;
    }
    if (other == this) {
        return true;
    }
    if (other->count_ != count_) {
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count_); ++i) {
        // AreEqual takes null pointers, so two empty slots match and an empty one differs from a
        // filled one.
        if (!VertexLayout::AreEqual(layouts_[i].get(), other->layouts_[i].get()) ||
            instanceFrequencies_[i] != other->instanceFrequencies_[i]) {
            return false;
        }
    }
    return true;
}

std::int32_t VertexInputSet::GetHash() const noexcept {
    if (count_ == 0) {
        return 0;
    }
    // An empty slot adds 0 in place of a layout hash, which keeps gaps below count_ valid.
    const auto layoutHash = [this](std::size_t i) {
        return layouts_[i] ? static_cast<std::uint32_t>(layouts_[i]->GetHash()) : 0u;
    };
    // Same as one loop step starting from 0: layout hash 10 and frequency 1 give 10 x 397 = 3970,
    // then 3970 xor 1 = 3971. Unsigned arithmetic makes overflow wrap.
    std::uint32_t h = layoutHash(0) * 397u ^ static_cast<std::uint32_t>(instanceFrequencies_[0]);
    for (std::size_t i = 1; i < static_cast<std::size_t>(count_); ++i) {
        h = ((h * 397u) ^ layoutHash(i)) * 397u ^ static_cast<std::uint32_t>(instanceFrequencies_[i]);
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace fw
