#pragma once

#include <chrono>

#include "framework/math/Vec3f.h"

namespace fw {

// When a reading was handled, in UTC.
using SensorTimestamp = std::chrono::system_clock::time_point;

// One accelerometer reading, in units of standard gravity.
struct AccelerationSample {
    Vec3f Acceleration;
    SensorTimestamp Timestamp;
};

// One compass reading; headings in degrees, -180..180 against magnetic north.
struct HeadingSample {
    double HeadingAccuracy = 0.0;
    double MagneticHeading = 0.0;
    Vec3f MagnetometerReading;
    SensorTimestamp Timestamp;
    double TrueHeading = 0.0;
};

template <class T>
struct SensorValueArgs {
    T Reading{};
};

struct CalibrationNeededArgs {};

}  // namespace fw
