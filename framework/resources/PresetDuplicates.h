#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace fw {

// The shared presets of a render-state kind may not be bound to a device, so whoever binds states
// (the device, each sampler slot set) keeps free duplicates of them and binds those instead. Holds
// one duplicate per preset, in preset order, and swaps a preset for its duplicate.
template <typename State>
class PresetDuplicates {
public:
    explicit PresetDuplicates(std::span<const std::shared_ptr<State>> presets)
        : presets_(presets.begin(), presets.end()) {
        copies_.reserve(presets_.size());
        for (const auto& preset : presets_) {
            copies_.push_back(preset->Duplicate());
        }
    }

    // The duplicate when state is one of the presets (by identity), else state itself.
    const std::shared_ptr<State>& Substitute(const std::shared_ptr<State>& state) const noexcept {
        for (std::size_t i = 0; i < presets_.size(); ++i) {
            if (presets_[i] == state) {
                return copies_[i];
            }
        }
        return state;
    }

    const std::vector<std::shared_ptr<State>>& Copies() const noexcept { return copies_; }

private:
    std::vector<std::shared_ptr<State>> presets_;
    std::vector<std::shared_ptr<State>> copies_;
};

}  // namespace fw
