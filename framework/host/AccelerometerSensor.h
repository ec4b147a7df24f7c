#pragma once

#include <string>

#include "framework/base/Event.h"
#include "framework/host/SensorBase.h"
#include "framework/host/SensorClassState.h"
#include "framework/host/SensorStatus.h"

namespace platform {
struct AccelerometerData;
}  // namespace platform

namespace fw {

// The device's acceleration. All instances share one motion manager: starting or stopping any of
// them starts or stops updates for all. At most MaxInstances live at once. Main thread only.
class AccelerometerSensor : public SensorBase<AccelerationSample> {
public:
    static constexpr std::int32_t MaxInstances = SensorClassState<platform::AccelerometerData>::MaxInstances;

    // AccelerometerError (code -1) when the device has no accelerometer; SensorError when
    // MaxInstances are live.
    AccelerometerSensor();
    ~AccelerometerSensor() override;

    static bool IsAvailable();
    static SensorStatus Status();

    // AccelerometerError (code -1) when updates already run.
    void Start() override;
    void Stop() override;

    // Re-runs the class initialiser (availability and status) and stops running updates, for tests
    // that change the motion feed. Live instances keep their place in the count.
    static void ReinitializeClass();
    // The type's motion manager, to read back what the sensors asked of it.
    static const platform::MotionManager& Manager() { return Class().manager; }

protected:
    void DisposeCore(bool disposing) override;
    std::string TypeName() const override { return "AccelerometerSensor"; }

private:
    using ClassState = SensorClassState<platform::AccelerometerData>;
    static ClassState& Class();
    void OnReading(const platform::AccelerometerData* data, const platform::MotionError* error);
    void Release() noexcept;

    Subscription intervalSubscription_;
    Subscription readingSubscription_;
    bool counted_ = false;
};

}  // namespace fw
