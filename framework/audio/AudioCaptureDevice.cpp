/*
 * Records from microphones through the ALC capture calls and keeps the process-wide list of
 * devices. PopulateFrom rebuilds that list from the library's device names, and Start opens and
 * starts a device whose samples then gather in the library's ring. UpdateAll raises BufferReady
 * for devices with samples waiting, and a handler fetches them with GetData. Stop closes the
 * device again, so the handle exists only between a successful Start and the Stop or destructor
 * that ends it.
 */
#include "framework/audio/AudioCaptureDevice.h"

#include <cmath>
#include <cstring>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/OpenAlContextApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Ticks.h"

namespace fw {
namespace {

struct DeviceList {
    // Empty until the list is first populated or asked for, which UpdateAll and StopAll take as
    // nothing to do.
    std::optional<std::vector<std::shared_ptr<AudioCaptureDevice>>> devices;
    std::shared_ptr<AudioCaptureDevice> defaultDevice;
};

// Never destroyed: devices are closed by the controller's disposal, not by exit-time teardown.
DeviceList& List() {
    static DeviceList* list = new DeviceList;
    return *list;
}

}  // namespace

AudioCaptureDevice::AudioCaptureDevice() = default;

AudioCaptureDevice::AudioCaptureDevice(std::string name) : name_(std::move(name)) {}

AudioCaptureDevice::~AudioCaptureDevice() {
    if (device_ != nullptr) {
        // A destructor must not let an exception out, so errors from stopping or closing are
        // dropped here.
        try {
            OpenAlContextApi::CaptureStop(device_);
            OpenAlContextApi::CaptureCloseDevice(device_);
        } catch (...) {
        }
    }
}

const std::vector<std::shared_ptr<AudioCaptureDevice>>& AudioCaptureDevice::All() {
    AudioSystem::Instance().Initialize();
    DeviceList& list = List();
    // Covers the case where no population has run, such as a library without the capture
    // extension: callers get an empty list. The returned reference is to the shared list itself,
    // which PopulateFrom rewrites in place.
    if (!list.devices) {
        list.devices.emplace();
    }
    return *list.devices;
}

std::shared_ptr<AudioCaptureDevice> AudioCaptureDevice::Default() {
    AudioSystem::Instance().Initialize();
    return List().defaultDevice;
}

void AudioCaptureDevice::SetBufferDuration(std::int64_t ticks) {
    const double milliseconds = static_cast<double>(ticks) / static_cast<double>(TicksPerMillisecond);
    // Ticks are 100 ns, so 2500000 ticks are 250 ms and pass, while 1050000 ticks are 105 ms and
    // leave a remainder of 5, which is refused. The new value is read at the next Start; a running
    // capture keeps its ring.
    if (milliseconds < 100.0 || milliseconds > 1000.0 || std::fmod(milliseconds, 10.0) != 0.0) {
        throw ArgumentOutOfRangeError("BufferDuration: 100..1000 ms in steps of 10 ms");
    }
    bufferDuration_ = ticks;
}

std::int64_t AudioCaptureDevice::GetSampleDuration(std::int32_t sizeInBytes) const {
    return SoundClip::GetSampleDuration(sizeInBytes, sampleRate_, 1);
}

std::int32_t AudioCaptureDevice::GetSampleSizeInBytes(std::int64_t durationTicks) const {
    return SoundClip::GetSampleSizeInBytes(durationTicks, sampleRate_, 1);
}

void AudioCaptureDevice::CheckCaptureError(const char* step) {
    // ALC keeps errors per device and clears them on reading, so this must directly follow the
    // call named by the step.
    const std::int32_t code = OpenAlContextApi::GetErrorForDevice(device_);
    if (code != 0) {
        throw NoCaptureDeviceError(std::string(step) + " failed with error " + std::to_string(code));
    }
}

void AudioCaptureDevice::Start() {
    if (state_ == CaptureState::Started) {
        return;
    }
    // The ring is sized in samples, hence the halving of the byte count: 1000 ms of mono 16-bit
    // sound is 88200 bytes, or 44100 samples.
    const std::int32_t size = SoundClip::GetSampleSizeInBytes(bufferDuration_, 44100, 1);
    void* device = OpenAlContextApi::CaptureOpenDevice(name_.value_or(std::string()), 44100, AL_FORMAT_MONO16, size / 2);
    if (device == nullptr) {
        OpenAlContextApi::GetErrorForDevice(nullptr);  // clears the open's error
        throw NoCaptureDeviceError("the capture device " + name_.value_or("(default)") + " cannot be opened");
    }
    device_ = device;
    try {
        CheckCaptureError("opening the capture device");
        OpenAlContextApi::CaptureStart(device_);
        CheckCaptureError("starting the capture");
    } catch (...) {
        // The handle is closed and nulled before the error goes on, so the destructor cannot close
        // it a second time and Start can be tried again.
        OpenAlContextApi::CaptureCloseDevice(device_);
        device_ = nullptr;
        throw;
    }
    state_ = CaptureState::Started;
}

void AudioCaptureDevice::Stop() {
    if (state_ == CaptureState::Started && device_ != nullptr) {
        // Stop and its error check come before the close, because the error is read through a
        // handle that closing makes invalid.
        OpenAlContextApi::CaptureStop(device_);
        CheckCaptureError("stopping the capture");
        OpenAlContextApi::CaptureCloseDevice(device_);
        device_ = nullptr;
    }
    state_ = CaptureState::Stopped;
}

std::int32_t AudioCaptureDevice::QueuedSamples() {
    // Without a subscribed handler the count is 0 even while recording, so GetData then returns
    // nothing as well. The state check also keeps a null handle from reaching the query.
    if (state_ == CaptureState::Stopped || bufferReady_.Empty()) {
        return 0;
    }
    std::int32_t samples = 0;
    OpenAlContextApi::GetInteger(device_, ALC_CAPTURE_SAMPLES, 1, &samples);
    CheckCaptureError("counting captured samples");
    return samples;
}

std::int32_t AudioCaptureDevice::GetData(std::span<std::uint8_t> buffer) {
    // The length is narrowed to 32 bits below, so a longer span is refused before the cast could
    // change its value.
    if (buffer.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentOutOfRangeError("buffer: too long");
    }
    return GetData(buffer, 0, static_cast<std::int32_t>(buffer.size()));
}

std::int32_t AudioCaptureDevice::GetData(std::span<std::uint8_t> buffer, std::int32_t offset, std::int32_t count) {
    // Checked before anything is copied: the capture call must never write outside the buffer.
    if (offset < 0 || static_cast<std::size_t>(offset) > buffer.size()) {
        throw ArgumentOutOfRangeError("offset: outside the buffer");
    }
    // The sum is taken in 64 bits so that it cannot overflow. In a 12-byte buffer, offset 10 with
    // count 4 gives 14 and is refused; offset 12 with count 0 is allowed and reads nothing.
    if (count < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > buffer.size()) {
        throw ArgumentOutOfRangeError("count: runs past the end of the buffer");
    }
    // Only whole 16-bit samples that are already queued are read, so the call does not wait. A
    // count of 7 with 10 samples queued reads 3 samples and returns 6 bytes.
    const std::int32_t samples = std::min(count / 2, QueuedSamples());
    if (samples < 1) {
        return 0;
    }
    OpenAlContextApi::CaptureSamples(device_, buffer.data() + offset, samples);
    CheckCaptureError("reading captured samples");
    return samples * 2;
}

void AudioCaptureDevice::Update() {
    if (QueuedSamples() >= 1) {
        bufferReady_.Raise(*this);
    }
}

void AudioCaptureDevice::UpdateAll() {
    DeviceList& list = List();
    if (!list.devices) {
        return;
    }
    // Indexing and the copied pointer let a handler rebuild the list during the loop: no iterator
    // goes stale, and the device being updated stays alive.
    for (std::size_t i = 0; i < list.devices->size(); ++i) {
        const std::shared_ptr<AudioCaptureDevice> device = (*list.devices)[i];
        device->Update();
    }
}

void AudioCaptureDevice::StopAll() {
    DeviceList& list = List();
    if (!list.devices) {
        return;
    }
    for (const auto& device : *list.devices) {
        device->Stop();
    }
}

void AudioCaptureDevice::PopulateCaptureDevices() {
    const std::string defaultName = OpenAlContextApi::GetString(nullptr, ALC_CAPTURE_DEFAULT_DEVICE_SPECIFIER);
    PopulateFrom(OpenAlContextApi::GetStringPointer(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER), defaultName);
}

void AudioCaptureDevice::PopulateFrom(const char* specifiers, const std::string& defaultName) {
    DeviceList& list = List();
    if (!list.devices) {
        list.devices.emplace();
    }
    list.devices->clear();
    list.defaultDevice.reset();
    // Each step skips a name and its terminator, and the empty name ends the walk. A null pointer
    // gives an empty list.
    for (const char* p = specifiers; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
        auto device = std::make_shared<AudioCaptureDevice>(std::string(p));
        // The default is matched by name and shares its object with the list; without a match it
        // stays null. It must be set before the pointer is moved into the list.
        if (*device->Name() == defaultName) {
            list.defaultDevice = device;
        }
        list.devices->push_back(std::move(device));
    }
}

}  // namespace fw
