#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/services/InputDeviceInterface.h"

namespace testsupport {

// An active input device that only answers what it is: pointer mode (touch play) or a pad, its kind
// and the pointer position a test gives it. It handles no input and records the vibrations asked of it.
class FakeInputDevice final : public game::InputDeviceInterface {
public:
    FakeInputDevice(bool pointerMode, std::int32_t kind) : pointerMode_(pointerMode), kind_(kind) {}

    std::int32_t GetActivePadIndex() const override { return 0; }
    bool IsPadConnected() const override { return !pointerMode_; }
    bool IsPadAvailable() const override { return !pointerMode_; }
    bool HasFullPadProfile() const override { return true; }
    bool IsPointerMode() const override { return pointerMode_; }
    std::int32_t GetActiveDeviceKind() const override { return kind_; }
    std::optional<fw::IntPoint2> GetPointerPosition() const override { return pointer; }
    bool HandleMenuInput(bool) override { return false; }
    bool HandleTextPanelInput(bool) override { return false; }
    bool DetectPointerMotion(bool) override { return false; }
    bool HandlePauseMenuInput(bool) override { return false; }
    bool HandlePanelScreenInput(bool) override { return false; }
    bool HandlePlayInput(bool, bool, fw::Vec2f, float, std::int32_t) override { return false; }
    bool TryCaptureKeyOrMouseButton(std::int32_t&, std::int32_t&, std::int32_t&) override { return false; }
    bool TryCapturePadButton(std::int32_t&) override { return false; }
    void ResyncPreviousState() override {}
    void UpdateVibration(float) override {}
    void SuppressBackAction() override {}
    void SuppressConfirmAction() override {}
    void SuppressThirdAction() override {}
    void Vibrate(float strength, float durationSeconds) override { vibrations.emplace_back(strength, durationSeconds); }
    void StopVibration() override {}
    void ApplyBindings() override {}

    // (strength, seconds) of each Vibrate, oldest first.
    std::vector<std::pair<float, float>> vibrations;
    // Where the device's pointer is; none by default.
    std::optional<fw::IntPoint2> pointer;

private:
    bool pointerMode_;
    std::int32_t kind_;
};

}  // namespace testsupport
