#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/VertexLayout.h"

namespace fw {

// The vertex layouts and instance frequencies of the slots in use (from slot 0). Two sets with the
// same layouts and frequencies are equal and hash alike, whatever buffers hold the data; the bound
// vertex buffers build on this.
class VertexInputSet {
public:
    // slotCount empty slots, none in use. ArgumentOutOfRangeError for a negative count.
    explicit VertexInputSet(std::int32_t slotCount);
    // ArgumentError when the arrays differ in length or count is outside 0..their length.
    VertexInputSet(std::vector<std::shared_ptr<VertexLayout>> layouts, std::vector<std::int32_t> instanceFrequencies,
                   std::int32_t count);

    std::int32_t GetCount() const noexcept { return count_; }
    std::int32_t GetSlotCount() const noexcept { return static_cast<std::int32_t>(layouts_.size()); }
    const std::shared_ptr<VertexLayout>& GetLayout(std::int32_t slot) const;
    std::int32_t GetInstanceFrequency(std::int32_t slot) const;

    bool Equals(const VertexInputSet* other) const noexcept;
    static bool AreEqual(const VertexInputSet* a, const VertexInputSet* b) noexcept {
        return a == b || (a != nullptr && a->Equals(b));
    }
    static bool NotEqual(const VertexInputSet* a, const VertexInputSet* b) noexcept { return !AreEqual(a, b); }
    std::int32_t GetHash() const noexcept;

protected:
    std::size_t CheckedSlot(std::int32_t slot) const;

    std::vector<std::shared_ptr<VertexLayout>> layouts_;
    std::vector<std::int32_t> instanceFrequencies_;
    std::int32_t count_ = 0;
};

}  // namespace fw
