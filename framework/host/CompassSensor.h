#pragma once

#include <string>

#include "framework/base/Event.h"
#include "framework/host/SensorBase.h"
#include "framework/host/SensorClassState.h"
#include "framework/host/SensorStatus.h"

namespace platform {
struct DeviceMotion;
}  // namespace platform

namespace fw {

// A heading from the calibrated magnetic field. All instances share one motion manager: starting or
// stopping any of them starts or stops updates for all. At most MaxInstances live at once. Main
// thread only.
class CompassSensor : public SensorBase<HeadingSample> {
public:
    static constexpr std::int32_t MaxInstances = SensorClassState<platform::DeviceMotion>::MaxInstances;
    using CalibrationNeededEvent = Event<CompassSensor&, const CalibrationNeededArgs&>;

    // SensorError when the device offers no device motion or MaxInstances are live.
    CompassSensor();
    ~CompassSensor() override;

    static bool IsAvailable();
    static SensorStatus Status();

    // SensorError when updates already run.
    void Start() override;
    void Stop() override;

    CalibrationNeededEvent& CalibrationNeeded() noexcept { return calibrationNeeded_; }

    // Re-runs the class initialiser and stops running updates, for tests that change the motion feed.
    static void ReinitializeClass();
    // The type's motion manager, to read back what the sensors asked of it.
    static const platform::MotionManager& Manager() { return Class().manager; }

protected:
    void DisposeCore(bool disposing) override;
    std::string TypeName() const override { return "CompassSensor"; }

private:
    using ClassState = SensorClassState<platform::DeviceMotion>;
    static ClassState& Class();
    void OnReading(const platform::DeviceMotion* motion, const platform::MotionError* error);
    void Release() noexcept;

    CalibrationNeededEvent calibrationNeeded_;
    bool calibrating_ = false;
    Subscription intervalSubscription_;
    Subscription readingSubscription_;
    bool counted_ = false;
};

}  // namespace fw
