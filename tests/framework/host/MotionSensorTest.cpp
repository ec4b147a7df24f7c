/*
 * Drives the accelerometer and compass sensors with samples pushed into a simulated MotionFeed and
 * checks what the sensors report. Availability, status, the motion manager and the instance count
 * belong to each sensor class, not to an object, so the feed is installed or removed first and
 * ReinitializeClass is called after it. Pushes are delivered before they return, which lets the
 * tests check values right after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/AccelerometerSensor.h"
#include "framework/host/CompassSensor.h"
#include "framework/host/SensorError.h"
#include "platform/coremotion/MotionFeed.h"
#include "platform/coremotion/MotionManager.h"

namespace {

using fw::AccelerometerSensor;
using fw::CompassSensor;
using fw::SensorStatus;
using platform::MagneticFieldCalibrationAccuracy;
using platform::MotionFeed;

platform::DeviceMotion Field(double x, double y, double z, MagneticFieldCalibrationAccuracy accuracy) {
    platform::DeviceMotion motion;
    motion.magneticField.field = {x, y, z};
    motion.magneticField.accuracy = accuracy;
    return motion;
}

class MotionSensorTest : public ::testing::Test {
protected:
    void SetUp() override { Install(true); }
    void TearDown() override { Install(false); }
    // The classes are reinitialized after the feed has changed, never before, since they would
    // otherwise keep the state worked out for the previous feed.
    static void Install(bool present) {
        if (present) {
            MotionFeed::Instance().Install(true, true);
        } else {
            MotionFeed::Instance().Uninstall();
        }
        AccelerometerSensor::ReinitializeClass();
        CompassSensor::ReinitializeClass();
    }
};

TEST(MotionSensor, UnsupportedOnThisDesktop) {
    MotionFeed::Instance().Uninstall();
    AccelerometerSensor::ReinitializeClass();
    CompassSensor::ReinitializeClass();
    EXPECT_FALSE(AccelerometerSensor::IsAvailable());
    EXPECT_FALSE(CompassSensor::IsAvailable());
    EXPECT_EQ(AccelerometerSensor::Status(), SensorStatus::Unsupported);
    EXPECT_EQ(CompassSensor::Status(), SensorStatus::Unsupported);
    // A try block instead of EXPECT_THROW, because the error code is checked as well as the type.
    try {
        AccelerometerSensor sensor;
        FAIL() << "constructed without an accelerometer";
    } catch (const fw::AccelerometerError& e) {
        EXPECT_EQ(e.ErrorCode(), -1);
    }
    EXPECT_THROW(CompassSensor(), fw::SensorError);
}

TEST_F(MotionSensorTest, AccelerometerDeliversNarrowedReadings) {
    AccelerometerSensor sensor;
    EXPECT_EQ(AccelerometerSensor::Status(), SensorStatus::Idle);
    EXPECT_FALSE(sensor.HasValidData());
    std::vector<fw::Vec3f> seen;
    auto token = sensor.ValueChanged().Subscribe(
        [&](auto&, const fw::SensorValueArgs<fw::AccelerationSample>& args) {
            seen.push_back(args.Reading.Acceleration);
        });
    sensor.Start();
    EXPECT_EQ(AccelerometerSensor::Status(), SensorStatus::Active);
    EXPECT_THROW(sensor.Start(), fw::AccelerometerError);

    platform::AccelerometerData data;
    data.acceleration = {0.1, -1.0, 0.5};
    MotionFeed::Instance().PushAcceleration(data);
    ASSERT_EQ(seen.size(), 1u);
    // Exact comparison works here: narrowing the double 0.1 rounds to the same float as the
    // literal 0.1f.
    EXPECT_EQ(seen[0].X, 0.1f);
    EXPECT_EQ(seen[0].Y, -1.0f);
    EXPECT_TRUE(sensor.HasValidData());

    // An error marks the data invalid but raises no ValueChanged, so the count of readings stays
    // at 1.
    MotionFeed::Instance().PushAccelerometerError({3, "lost"});
    EXPECT_FALSE(sensor.HasValidData());
    EXPECT_EQ(sensor.Value().Acceleration.X, 0.1f);  // the last good reading stays
    EXPECT_EQ(seen.size(), 1u);

    sensor.Stop();
    EXPECT_EQ(AccelerometerSensor::Status(), SensorStatus::Stopped);
    MotionFeed::Instance().PushAcceleration(data);
    EXPECT_EQ(seen.size(), 1u);
    sensor.Dispose();
}

TEST_F(MotionSensorTest, CompassHeadingsAccuracyAndCalibration) {
    CompassSensor sensor;
    int calibrationRequests = 0;
    auto token = sensor.CalibrationNeeded().Subscribe([&](CompassSensor&, const fw::CalibrationNeededArgs&) {
        ++calibrationRequests;
    });
    sensor.Start();
    EXPECT_THROW(sensor.Start(), fw::SensorError);

    // The axes are turned on the way in: the field's y becomes X and its negated x becomes Y. A
    // field of (0, 1, 0) therefore reads as X 1, Y 0, whose angle from the X axis is 0 degrees.
    MotionFeed::Instance().PushDeviceMotion(Field(0, 1, 0, MagneticFieldCalibrationAccuracy::Medium));
    EXPECT_EQ(sensor.Value().MagnetometerReading.X, 1.0f);
    EXPECT_EQ(sensor.Value().MagnetometerReading.Y, 0.0f);
    EXPECT_EQ(sensor.Value().MagneticHeading, 0.0);
    EXPECT_EQ(sensor.Value().TrueHeading, 0.0);
    EXPECT_EQ(sensor.Value().HeadingAccuracy, 30.0);

    // Here x = 1 becomes Y = -1 with X = 0, an angle of -90 degrees; the heading keeps its sign
    // and is not wrapped to 270. An uncalibrated field reports an accuracy of 0, which is not the
    // best value: High gives 5, Medium 30 and Low 45.
    MotionFeed::Instance().PushDeviceMotion(Field(1, 0, 2, MagneticFieldCalibrationAccuracy::Uncalibrated));
    EXPECT_EQ(sensor.Value().MagnetometerReading.Y, -1.0f);
    EXPECT_EQ(sensor.Value().MagnetometerReading.Z, 2.0f);
    EXPECT_EQ(sensor.Value().MagneticHeading, -90.0);
    EXPECT_EQ(sensor.Value().HeadingAccuracy, 0.0);
    EXPECT_EQ(calibrationRequests, 1);
    // Calibration is requested on the change to uncalibrated, not for each such sample, so this
    // repeat adds nothing. The High sample that follows arms it again, and the next uncalibrated
    // one makes the count 2.
    MotionFeed::Instance().PushDeviceMotion(Field(1, 0, 0, MagneticFieldCalibrationAccuracy::Uncalibrated));
    EXPECT_EQ(calibrationRequests, 1);
    MotionFeed::Instance().PushDeviceMotion(Field(1, 0, 0, MagneticFieldCalibrationAccuracy::High));
    EXPECT_EQ(sensor.Value().HeadingAccuracy, 5.0);
    MotionFeed::Instance().PushDeviceMotion(Field(1, 0, 0, MagneticFieldCalibrationAccuracy::Uncalibrated));
    EXPECT_EQ(calibrationRequests, 2);
    MotionFeed::Instance().PushDeviceMotion(Field(1, 0, 0, MagneticFieldCalibrationAccuracy::Low));
    EXPECT_EQ(sensor.Value().HeadingAccuracy, 45.0);
    // Disposing a started sensor also stops it, without a call to Stop.
    sensor.Dispose();
    EXPECT_EQ(CompassSensor::Status(), SensorStatus::Stopped);
}

TEST_F(MotionSensorTest, IntervalChangesReachTheMotionManager) {
    AccelerometerSensor sensor;
    int changes = 0;
    auto token = sensor.IntervalChanged().Subscribe([&](auto&) { ++changes; });
    EXPECT_EQ(sensor.UpdateInterval(), 20000);
    // Setting the value already held raises no event.
    sensor.SetUpdateInterval(20000);
    EXPECT_EQ(changes, 0);
    // Intervals are in ticks of 100 nanoseconds while the manager takes seconds: 100000 /
    // 10,000,000 = 0.01, and the compass's 250000 below gives 0.025.
    sensor.SetUpdateInterval(100000);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(AccelerometerSensor::Manager().accelerometerUpdateInterval(), 0.01);
    CompassSensor compass;
    compass.SetUpdateInterval(250000);
    EXPECT_DOUBLE_EQ(CompassSensor::Manager().magnetometerUpdateInterval(), 0.025);
    // Each type has its own manager.
    EXPECT_DOUBLE_EQ(AccelerometerSensor::Manager().accelerometerUpdateInterval(), 0.01);
    compass.Start();
    EXPECT_EQ(CompassSensor::Manager().referenceFrame(), 4);
    sensor.Dispose();
    compass.Dispose();
}

TEST_F(MotionSensorTest, InstanceLimitCountsLiveSensors) {
    std::vector<std::unique_ptr<AccelerometerSensor>> sensors;
    for (int i = 0; i < AccelerometerSensor::MaxInstances; ++i) {
        sensors.push_back(std::make_unique<AccelerometerSensor>());
    }
    // The refused construction must not use up a place itself, or the replacement made after the
    // Dispose below would fail too.
    EXPECT_THROW(AccelerometerSensor(), fw::SensorError);
    // Dispose frees the place while the object stays in the vector, which then holds MaxInstances
    // + 1 sensors of which MaxInstances are live. The index needs a limit of at least 4.
    sensors[3]->Dispose();
    sensors.push_back(std::make_unique<AccelerometerSensor>());
    EXPECT_THROW(AccelerometerSensor(), fw::SensorError);
    // A sensor destroyed without Dispose gives its place back too.
    sensors.erase(sensors.begin());
    // The temporary is destroyed at the end of the statement and gives its place back at once.
    EXPECT_NO_THROW(AccelerometerSensor());
    // The compass counts on its own.
    EXPECT_NO_THROW(CompassSensor());
}

TEST_F(MotionSensorTest, DisposedSensorsLeaveTheNotification) {
    auto first = std::make_unique<AccelerometerSensor>();
    AccelerometerSensor second;
    int firstReadings = 0;
    auto token = first->ValueChanged().Subscribe([&](auto&, const auto&) { ++firstReadings; });
    first->Start();
    first->Dispose();  // stops updates for every instance
    EXPECT_EQ(AccelerometerSensor::Status(), SensorStatus::Stopped);
    // A second Dispose is an error, whereas destroying a disposed sensor is not.
    EXPECT_THROW(first->Dispose(), fw::ObjectDisposedError);
    // The stopped status is shared by the class, yet another live instance can start the updates
    // again.
    second.Start();
    MotionFeed::Instance().PushAcceleration({});
    EXPECT_EQ(firstReadings, 0);
    EXPECT_TRUE(second.HasValidData());
    first.reset();  // destroying it later is harmless
    // If the destroyed sensor were still listed for notifications, this push would call into freed
    // memory.
    MotionFeed::Instance().PushAcceleration({});
    second.Stop();
}

TEST_F(MotionSensorTest, StopWithoutStartIsAllowed) {
    CompassSensor sensor;
    // Stop has no precondition: the status becomes Stopped even though no updates were running.
    sensor.Stop();
    EXPECT_EQ(CompassSensor::Status(), SensorStatus::Stopped);
}

}  // namespace
