/*
 * Feeds accelerometer readings from one motion manager to every live sensor object. Start hands
 * the manager a handler that raises the class-wide readings event, and each instance, subscribed
 * since construction, turns the reading into a sample in its own OnReading. The manager, the
 * status, the started flag and the instance count are shared through Class(), while the
 * subscriptions and the counted_ flag belong to one object.
 */
#include "framework/host/AccelerometerSensor.h"

#include "framework/host/SensorError.h"
#include "platform/coremotion/MotionData.h"
#include "platform/coremotion/MotionManager.h"

namespace fw {

AccelerometerSensor::ClassState& AccelerometerSensor::Class() {
    // Built on first use and kept behind a plain pointer, so no static destructor removes it while
    // a sensor that outlives main's locals may still call Release.
    static ClassState* const state = [] {
        auto* made = new ClassState(*new platform::MotionManager());
        made->status = made->manager.isAccelerometerAvailable() ? SensorStatus::Idle : SensorStatus::Unsupported;
        return made;
    }();
    return *state;
}

void AccelerometerSensor::ReinitializeClass() {
    ClassState& c = Class();
    c.manager.stopAccelerometerUpdates();
    c.started = false;
    c.status = c.manager.isAccelerometerAvailable() ? SensorStatus::Idle : SensorStatus::Unsupported;
}

bool AccelerometerSensor::IsAvailable() { return Class().manager.isAccelerometerAvailable(); }

SensorStatus AccelerometerSensor::Status() { return Class().status; }

AccelerometerSensor::AccelerometerSensor() {
    ClassState& c = Class();
    // Both refusals come before any subscription or counting, so a constructor that throws here
    // has nothing to undo.
    if (!IsAvailable()) {
        throw AccelerometerError("this device has no accelerometer", -1);
    }
    if (c.instanceCount >= MaxInstances) {
        throw SensorError("too many accelerometer instances are live");
    }
    intervalSubscription_ = IntervalChanged().Subscribe([](SensorBase& sensor) {
        // The factor turns the sensor's interval into the seconds the motion manager takes: 200000
        // * 1e-7 = 0.02. The manager is shared, so the last interval set on any instance applies
        // to all of them.
        Class().manager.setAccelerometerUpdateInterval(static_cast<double>(sensor.UpdateInterval()) * 1e-7);
    });
    readingSubscription_ = c.readings.Subscribe(
        [this](const platform::AccelerometerData* data, const platform::MotionError* error) {
            OnReading(data, error);
        });
    // Counted only after both subscriptions succeed; the destructor does not run for a constructor
    // that throws, so an earlier increment would never be given back.
    ++c.instanceCount;
    counted_ = true;
}

AccelerometerSensor::~AccelerometerSensor() { Release(); }

void AccelerometerSensor::Start() {
    ClassState& c = Class();
    if (c.started) {
        throw AccelerometerError("accelerometer updates are already running", -1);
    }
    // The handler captures no instance. The sensor that called Start may be destroyed while
    // updates go on for the others.
    c.manager.startAccelerometerUpdates(
        [](const platform::AccelerometerData* data, const platform::MotionError* error) {
            Class().readings.Raise(data, error);
        });
    c.started = true;
    c.status = SensorStatus::Active;
}

void AccelerometerSensor::Stop() {
    ClassState& c = Class();
    c.manager.stopAccelerometerUpdates();
    c.started = false;
    c.status = SensorStatus::Stopped;
}

void AccelerometerSensor::DisposeCore(bool disposing) {
    // With disposing false the shared updates are left alone and only this object's own
    // registrations are dropped.
    if (disposing && !IsDisposed() && Class().started) {
        Stop();
    }
    Release();
    SensorBase::DisposeCore(disposing);
}

// A released sensor leaves the class-wide notification, so no reading reaches a dead object, and
// gives its place back, so a sensor destroyed without Dispose does not hold a slot for ever.
void AccelerometerSensor::Release() noexcept {
    readingSubscription_.Reset();
    intervalSubscription_.Reset();
    // Release runs from DisposeCore and again from the destructor; the flag makes sure that the
    // shared count drops once per object.
    if (counted_) {
        counted_ = false;
        --Class().instanceCount;
    }
}

void AccelerometerSensor::OnReading(const platform::AccelerometerData* data, const platform::MotionError* error) {
    SetHasValidData(error == nullptr);
    // An error ends here, before SetValue, so it changes the validity flag and stores no new
    // sample.
    if (error != nullptr || data == nullptr) {
        return;
    }
    AccelerationSample sample;
    sample.Acceleration = Vec3f(static_cast<float>(data->acceleration.x), static_cast<float>(data->acceleration.y),
                                static_cast<float>(data->acceleration.z));
    // The timestamp is the wall-clock time at which the reading is handled, not a time taken from
    // the reading.
    sample.Timestamp = std::chrono::system_clock::now();
    SetValue(sample);
    SetHasValidData(true);
}

}  // namespace fw
