#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One accelerometer reading, in units of standard gravity.
struct AccelerometerData {
    struct Acceleration {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    } acceleration;
};

// Calibration quality of a magnetic field reading.
enum class MagneticFieldCalibrationAccuracy : std::int32_t {
    Uncalibrated = -1,
    Low = 0,
    Medium = 1,
    High = 2,
};

// One device-motion reading; only the calibrated magnetic field is offered.
struct DeviceMotion {
    struct CalibratedMagneticField {
        struct Field {
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
        } field;
        MagneticFieldCalibrationAccuracy accuracy = MagneticFieldCalibrationAccuracy::Uncalibrated;
    } magneticField;
};

// An error a motion update reports instead of data.
struct MotionError {
    std::int32_t code = 0;
    std::string message;
};

// Reference frame with the x axis towards magnetic north and z vertical.
inline constexpr std::int32_t ReferenceFrameXMagneticNorthZVertical = 4;

}  // namespace platform
