#pragma once

#include <cstdint>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/Event.h"
#include "framework/base/Ticks.h"
#include "framework/host/SensorSamples.h"

namespace fw {

// What every motion sensor shares: the latest reading, a valid-data flag, the update interval and
// the two events. Dispose runs the disposal once and raises ObjectDisposedError when called again;
// derived sensors release in their own destructors what an undisposed sensor holds.
template <class T>
class SensorBase {
public:
    using ValueChangedEvent = Event<SensorBase&, const SensorValueArgs<T>&>;
    using IntervalChangedEvent = Event<SensorBase&>;

    SensorBase(const SensorBase&) = delete;
    SensorBase& operator=(const SensorBase&) = delete;
    virtual ~SensorBase() = default;

    const T& Value() const noexcept { return value_; }
    bool HasValidData() const noexcept { return validData_; }
    void SetHasValidData(bool valid) noexcept { validData_ = valid; }
    std::int64_t UpdateInterval() const noexcept { return updateInterval_; }
    void SetUpdateInterval(std::int64_t ticks) {
        if (ticks == updateInterval_) {
            return;
        }
        updateInterval_ = ticks;
        intervalChanged_.Raise(*this);
    }
    bool IsDisposed() const noexcept { return disposed_; }

    ValueChangedEvent& ValueChanged() noexcept { return valueChanged_; }
    IntervalChangedEvent& IntervalChanged() noexcept { return intervalChanged_; }

    virtual void Start() = 0;
    virtual void Stop() = 0;

    void Dispose() {
        if (disposed_) {
            throw ObjectDisposedError(TypeName());
        }
        DisposeCore(true);
    }

protected:
    // No listener exists yet, so the platform keeps its own rate until the interval is changed.
    SensorBase() : updateInterval_(2 * TicksPerMillisecond) {}

    void SetValue(const T& value) {
        value_ = value;
        if (!valueChanged_.Empty()) {
            args_.Reading = value;
            valueChanged_.Raise(*this, args_);
        }
    }

    virtual void DisposeCore(bool) { disposed_ = true; }
    virtual std::string TypeName() const = 0;

private:
    SensorValueArgs<T> args_;
    ValueChangedEvent valueChanged_;
    IntervalChangedEvent intervalChanged_;
    bool disposed_ = false;
    std::int64_t updateInterval_;
    T value_{};
    bool validData_ = false;
};

}  // namespace fw
