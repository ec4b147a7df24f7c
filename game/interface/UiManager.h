#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the interface manager lands: it draws nothing, and answers the corner button's
// area with the size of its 57x57 minimap frame piece.
class UiManager {
public:
    static UiManager& Instance() {
        static UiManager instance;
        return instance;
    }

    void DrawRunTimer(fw::QuadBatch&, bool) {}
    // In game units; the touch controls read it as their corner button.
    fw::IntRect GetCornerButtonRect() const noexcept { return fw::IntRect(413, 14, 57, 57); }

    // The gauge display: the raw gain of the profile's gauge and whether it is now full; totalled
    // and counted here.
    void AddGaugeGain(float delta, bool full) noexcept {
        gaugeGainTotal_ += delta;
        fullGaugeCount_ += full ? 1 : 0;
    }
    float GaugeGainTotal() const noexcept { return gaugeGainTotal_; }
    std::int32_t FullGaugeCount() const noexcept { return fullGaugeCount_; }
    // The slot highlights (0-2); clearing one is counted here.
    void ClearSlotPulse(std::int32_t k) noexcept {
        if (k >= 0 && k < 3) {
            ++slotPulseClears_[static_cast<std::size_t>(k)];
        }
    }
    std::int32_t SlotPulseClears(std::int32_t k) const noexcept {
        return k >= 0 && k < 3 ? slotPulseClears_[static_cast<std::size_t>(k)] : 0;
    }
    // The item slot the player chose (0-2), or -1.
    std::int32_t GetHighlightedSlot() const noexcept { return highlightedSlot_; }
    void SetHighlightedSlot(std::int32_t k) noexcept { highlightedSlot_ = k; }

private:
    float gaugeGainTotal_ = 0.0f;
    std::int32_t fullGaugeCount_ = 0;
    std::array<std::int32_t, 3> slotPulseClears_{};
    std::int32_t highlightedSlot_ = -1;
};

}  // namespace game
