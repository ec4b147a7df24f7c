/*
 * Holds a technique's passes and offers them by index, by name, through begin and end, or through
 * a small iterator that is advanced before each read. Copying a list shares its passes; Clone
 * makes new ones for another effect.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/graphics/ShaderPass.h"

namespace fw {

// The passes of a technique, fixed at construction.
class ShaderPassList {
public:
    // Walks the passes without allocating: Advance, then Current.
    class Iterator {
    public:
        explicit Iterator(const std::vector<std::shared_ptr<ShaderPass>>* passes) noexcept : passes_(passes) {}
        bool Advance() noexcept;
        ShaderPass* Current() const noexcept { return current_; }
        // InvalidOperationError once the walk has passed the end.
        ShaderPass* CheckedCurrent() const;
        void Reset() noexcept {
            position_ = 0;
            current_ = nullptr;
        }

    private:
        // Points into the list that made the iterator, so that list must outlive the walk.
        const std::vector<std::shared_ptr<ShaderPass>>* passes_;
        std::int32_t position_ = 0;
        // Null before the first Advance and after the last; Current returns it as it is, while
        // CheckedCurrent throws after the end.
        ShaderPass* current_ = nullptr;
    };

    ShaderPassList() = default;
    explicit ShaderPassList(std::vector<std::shared_ptr<ShaderPass>> passes) : passes_(std::move(passes)) {}

    ShaderPassList Clone(ShaderEffect* effect) const;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(passes_.size()); }
    const std::shared_ptr<ShaderPass>& GetAt(std::int32_t index) const;
    std::shared_ptr<ShaderPass> FindByName(std::string_view name) const;
    Iterator Iterate() const noexcept { return Iterator(&passes_); }

    auto begin() const noexcept { return passes_.begin(); }
    auto end() const noexcept { return passes_.end(); }

private:
    std::vector<std::shared_ptr<ShaderPass>> passes_;
};

}  // namespace fw
