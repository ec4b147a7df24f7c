/*
 * Turns device-motion readings into compass headings for every live sensor object. One handler,
 * installed by Start, raises a class-wide event, and each subscribed instance computes its own
 * sample in OnReading from the calibrated magnetic field. The motion manager, status, started flag
 * and instance count are shared through Class(); the calibration flag is kept per instance, so
 * each sensor raises its own CalibrationNeeded event.
 */
#include "framework/host/CompassSensor.h"

#include <cmath>
#include <numbers>

#include "framework/host/SensorError.h"
#include "platform/coremotion/MotionData.h"
#include "platform/coremotion/MotionManager.h"

namespace fw {

CompassSensor::ClassState& CompassSensor::Class() {
    // Created on first use and held by a plain pointer, so static destruction does not take it
    // away from sensors that are released late.
    static ClassState* const state = [] {
        auto* made = new ClassState(*new platform::MotionManager());
        made->status = made->manager.isDeviceMotionAvailable() ? SensorStatus::Idle : SensorStatus::Unsupported;
        return made;
    }();
    return *state;
}

void CompassSensor::ReinitializeClass() {
    ClassState& c = Class();
    c.manager.stopDeviceMotionUpdates();
    c.started = false;
    c.status = c.manager.isDeviceMotionAvailable() ? SensorStatus::Idle : SensorStatus::Unsupported;
}

bool CompassSensor::IsAvailable() { return Class().manager.isDeviceMotionAvailable(); }

SensorStatus CompassSensor::Status() { return Class().status; }

CompassSensor::CompassSensor() {
    ClassState& c = Class();
    // The checks run before anything is subscribed or counted, so a refused constructor leaves the
    // shared state untouched.
    if (!IsAvailable()) {
        throw SensorError("this device has no compass");
    }
    if (c.instanceCount >= MaxInstances) {
        throw SensorError("too many compass instances are live");
    }
    // The magnetometer interval is what the motion manager offers for the field's rate.
    intervalSubscription_ = IntervalChanged().Subscribe([](SensorBase& sensor) {
        // Scales the sensor's interval to the seconds the motion manager expects: 500000 * 1e-7 =
        // 0.05. It sets the rate for all instances, since they share the manager.
        Class().manager.setMagnetometerUpdateInterval(static_cast<double>(sensor.UpdateInterval()) * 1e-7);
    });
    readingSubscription_ = c.readings.Subscribe(
        [this](const platform::DeviceMotion* motion, const platform::MotionError* error) { OnReading(motion, error); });
    // The count rises last, when no later step can throw; otherwise a failed construction would
    // hold a place with no destructor to return it.
    ++c.instanceCount;
    counted_ = true;
}

CompassSensor::~CompassSensor() { Release(); }

void CompassSensor::Start() {
    ClassState& c = Class();
    if (c.started) {
        throw SensorError("compass updates are already running");
    }
    c.manager.startDeviceMotionUpdates(
        platform::ReferenceFrameXMagneticNorthZVertical,
        [](const platform::DeviceMotion* motion, const platform::MotionError* error) {
            Class().readings.Raise(motion, error);
        });
    c.started = true;
    c.status = SensorStatus::Active;
}

void CompassSensor::Stop() {
    ClassState& c = Class();
    c.manager.stopDeviceMotionUpdates();
    c.started = false;
    c.status = SensorStatus::Stopped;
}

void CompassSensor::DisposeCore(bool disposing) {
    // Only an explicit first disposal stops the updates, and it does so for all instances. Release
    // follows in either case.
    if (disposing && !IsDisposed() && Class().started) {
        Stop();
    }
    Release();
    SensorBase::DisposeCore(disposing);
}

// A released sensor leaves the class-wide notification, so no reading reaches a dead object, and
// gives its place back, so a sensor destroyed without Dispose does not hold a slot for ever.
void CompassSensor::Release() noexcept {
    readingSubscription_.Reset();
    intervalSubscription_.Reset();
    // Guards against a second decrement when the destructor calls Release after DisposeCore has
    // already done so.
    if (counted_) {
        counted_ = false;
        --Class().instanceCount;
    }
}

void CompassSensor::OnReading(const platform::DeviceMotion* motion, const platform::MotionError* error) {
    SetHasValidData(error == nullptr);
    if (error != nullptr || motion == nullptr) {
        return;
    }
    const auto& field = motion->magneticField;
    HeadingSample sample;
    // The axes are turned by a quarter: the device's y becomes X and its negated x becomes Y. The
    // heading below depends on this order and sign.
    sample.MagnetometerReading = Vec3f(static_cast<float>(field.field.y), -static_cast<float>(field.field.x),
                                       static_cast<float>(field.field.z));
    // The angle runs from the reading's X axis towards its Y axis. A device field of x = 0, y = 20
    // gives X = 20, Y = 0 and a heading of 0; x = -20, y = 0 gives X = 0, Y = 20 and a heading of
    // 90 degrees.
    const double radians = std::atan2(static_cast<double>(sample.MagnetometerReading.Y),
                                      static_cast<double>(sample.MagnetometerReading.X));
    const double degrees = radians / std::numbers::pi * 180.0;
    sample.MagneticHeading = degrees;
    sample.TrueHeading = degrees;
    switch (field.accuracy) {
        case platform::MagneticFieldCalibrationAccuracy::Low: sample.HeadingAccuracy = 45.0; break;
        case platform::MagneticFieldCalibrationAccuracy::Medium: sample.HeadingAccuracy = 30.0; break;
        case platform::MagneticFieldCalibrationAccuracy::High: sample.HeadingAccuracy = 5.0; break;
        // An uncalibrated field also lands here, so 0.0 can mean that no accuracy is known rather
        // than that the heading is exact.
        default: sample.HeadingAccuracy = 0.0; break;
    }
    if (field.accuracy == platform::MagneticFieldCalibrationAccuracy::Uncalibrated) {
        // The event marks the start of an uncalibrated stretch, not each reading in it. The
        // accuracies Uncalibrated, Uncalibrated, High, Uncalibrated raise it at the first and the
        // fourth reading.
        if (!calibrating_) {
            // Set before the raise, so a reading delivered from inside a handler does not raise
            // the event again. Handlers run before this reading's sample is stored by SetValue
            // below.
            calibrating_ = true;
            calibrationNeeded_.Raise(*this, CalibrationNeededArgs{});
        }
    } else {
        calibrating_ = false;
    }
    sample.Timestamp = std::chrono::system_clock::now();
    SetValue(sample);
}

}  // namespace fw
