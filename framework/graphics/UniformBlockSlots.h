#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class LinkedProgram;
class UniformBlock;

// The device's constant-buffer slots of one shader stage; before a draw it uploads the buffers of
// the occupied slots for the current program.
class UniformBlockSlots {
public:
    UniformBlockSlots(std::int32_t stage, std::int32_t slotCount);

    std::int32_t GetStage() const noexcept { return stage_; }
    std::int32_t GetSlotCount() const noexcept { return static_cast<std::int32_t>(slots_.size()); }
    // IndexOutOfRangeError outside the slots.
    const std::shared_ptr<UniformBlock>& Get(std::int32_t index) const;
    void Set(std::int32_t index, std::shared_ptr<UniformBlock> buffer);
    void Clear();
    void UploadAll(LinkedProgram& program);

private:
    std::size_t CheckedIndex(std::int32_t index) const;

    std::vector<std::shared_ptr<UniformBlock>> slots_;
    std::int32_t stage_;
    std::uint32_t occupied_ = 0;
};

}  // namespace fw
