/*
 * Keeps one shared buffer pointer per slot next to a 32-bit mask whose set bits mark the slots
 * that are not null. Set and Clear change both together, and UploadAll follows the mask from slot
 * 0 upward, stopping when no set bit remains, so trailing empty slots are not visited.
 */
#include "framework/graphics/UniformBlockSlots.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/graphics/UniformBlock.h"

namespace fw {

UniformBlockSlots::UniformBlockSlots(std::int32_t stage, std::int32_t slotCount) : stage_(stage) {
    // The occupied mask has one bit per slot.
    if (slotCount < 0 || slotCount > 32) {
        throw ArgumentOutOfRangeError("constant buffer slot count " + std::to_string(slotCount));
    }
    slots_.resize(static_cast<std::size_t>(slotCount));
}

std::size_t UniformBlockSlots::CheckedIndex(std::int32_t index) const {
    // The sign is tested first, because a negative index cast to size_t would become a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) {
        throw IndexOutOfRangeError("constant buffer slot " + std::to_string(index));
    }
    return static_cast<std::size_t>(index);
}

const std::shared_ptr<UniformBlock>& UniformBlockSlots::Get(std::int32_t index) const {
    return slots_[CheckedIndex(index)];
}

void UniformBlockSlots::Set(std::int32_t index, std::shared_ptr<UniformBlock> buffer) {
    const std::size_t slot = CheckedIndex(index);
    if (slots_[slot] == buffer) {
        return;
    }
    const std::uint32_t bit = 1u << slot;
    // The mask is updated before the move below, which leaves buffer null. Setting slot 3 in an
    // empty table gives 1u << 3 = 8, and a null buffer clears that bit again.
    occupied_ = buffer ? (occupied_ | bit) : (occupied_ & ~bit);
    slots_[slot] = std::move(buffer);
}

void UniformBlockSlots::Clear() {
    for (auto& slot : slots_) {
        slot.reset();
    }
    occupied_ = 0;
}

void UniformBlockSlots::UploadAll(LinkedProgram& program) {
    std::uint32_t mask = occupied_;
    for (std::size_t i = 0; mask != 0 && i < slots_.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        // A buffer disposed while still in its slot keeps its mask bit, so it has to be skipped
        // here.
        if ((mask & bit) != 0 && slots_[i] && !slots_[i]->IsDisposed()) {
            slots_[i]->Upload(program);
        }
        mask &= ~bit;
    }
}

}  // namespace fw
