/*
 * Wraps the ALC functions in static calls that take untyped device and context pointers and
 * standard strings. A call fetches its function pointer from the table behind Alc() and passes it
 * through Require, so a function the library lacks raises NotSupportedError instead of jumping
 * through null. The loopback functions are not in that table: they are looked up by name through
 * GetProcAddress at each use. No state is kept here, so the caller holds the pointers and closes
 * what it opened. Native failures come back as null or false, with GetErrorForDevice giving the
 * reason.
 */
#include "framework/audio/OpenAlContextApi.h"

#include "framework/audio/OpenAlEntryPoints.h"
#include "framework/base/Errors.h"

namespace fw {

using namespace openal_detail;

// The slot's own token doubles as the text of the error, so the argument must be a member name of
// AlcEntries. The result is the function pointer, called straight away with the native arguments.
#define FW_CALL_ALC(slot) Require(Alc().slot, #slot)

namespace {

// These casts keep the ALC types out of the class's interface. They check nothing: a context
// passed where a device is due would compile, and null stays null.
ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* Context(void* context) { return static_cast<ALCcontext*>(context); }

}  // namespace

void* OpenAlContextApi::CreateContext(void* device, const std::vector<std::int32_t>& attributes) {
    // The attribute list is zero-terminated natively; an empty list still passes a terminator.
    std::vector<ALCint> list(attributes.begin(), attributes.end());
    // Attributes come as key and value pairs, so {ALC_FREQUENCY, 44100} reaches the library as
    // {ALC_FREQUENCY, 44100, 0}.
    list.push_back(0);
    return FW_CALL_ALC(alcCreateContext)(Device(device), list.data());
}

std::int32_t OpenAlContextApi::GetErrorForDevice(void* device) { return FW_CALL_ALC(alcGetError)(Device(device)); }
std::int32_t OpenAlContextApi::GetError() { return GetErrorForDevice(nullptr); }

void OpenAlContextApi::GetInteger(void* device, std::int32_t parameter, std::int32_t count,
                                  std::int32_t* destination) {
    // The count is in integers, not bytes. A count of 0 with a null destination passes, as nothing
    // is to be written.
    if (count < 0 || (count > 0 && destination == nullptr)) {
        throw ArgumentError("destination: too small for the values asked");
    }
    FW_CALL_ALC(alcGetIntegerv)(Device(device), parameter, count, destination);
}

bool OpenAlContextApi::MakeContextCurrent(void* context) {
    // A null context is valid here and leaves no context current.
    return FW_CALL_ALC(alcMakeContextCurrent)(Context(context)) != ALC_FALSE;
}

void OpenAlContextApi::DestroyContext(void* context) { FW_CALL_ALC(alcDestroyContext)(Context(context)); }

bool OpenAlContextApi::CloseDevice(void* device) { return FW_CALL_ALC(alcCloseDevice)(Device(device)) != ALC_FALSE; }

void* OpenAlContextApi::OpenDevice(const std::string& name) {
    return FW_CALL_ALC(alcOpenDevice)(name.empty() ? nullptr : name.c_str());
}

void* OpenAlContextApi::CaptureOpenDevice(const std::string& name, std::int32_t frequency, std::int32_t format,
                                          std::int32_t bufferSize) {
    // As in OpenDevice, null rather than an empty string asks for the default device.
    return FW_CALL_ALC(alcCaptureOpenDevice)(name.empty() ? nullptr : name.c_str(), static_cast<ALCuint>(frequency),
                                          format, bufferSize);
}

void OpenAlContextApi::CaptureStart(void* device) { FW_CALL_ALC(alcCaptureStart)(Device(device)); }

void OpenAlContextApi::CaptureSamples(void* device, void* destination, std::int32_t samples) {
    // The count is in sample frames, so 1024 frames of 16-bit mono need 2048 bytes at the
    // destination.
    FW_CALL_ALC(alcCaptureSamples)(Device(device), destination, samples);
}

void OpenAlContextApi::CaptureStop(void* device) { FW_CALL_ALC(alcCaptureStop)(Device(device)); }

bool OpenAlContextApi::CaptureCloseDevice(void* device) {
    return FW_CALL_ALC(alcCaptureCloseDevice)(Device(device)) != ALC_FALSE;
}

bool OpenAlContextApi::IsExtensionPresent(void* device, const std::string& name) {
    return FW_CALL_ALC(alcIsExtensionPresent)(Device(device), name.c_str()) != ALC_FALSE;
}

// The text belongs to the library and must not be freed. Device lists hold several names, each
// ended by a zero, and only this raw pointer lets a caller walk past the first.
const char* OpenAlContextApi::GetStringPointer(void* device, std::int32_t parameter) {
    return FW_CALL_ALC(alcGetString)(Device(device), parameter);
}

std::string OpenAlContextApi::GetString(void* device, std::int32_t parameter) {
    const char* text = GetStringPointer(device, parameter);
    // A std::string cannot be built from null, so a failed query becomes an empty string.
    return text != nullptr ? std::string(text) : std::string();
}

void OpenAlContextApi::SuspendContext(void* context) { FW_CALL_ALC(alcSuspendContext)(Context(context)); }
void OpenAlContextApi::ProcessContext(void* context) { FW_CALL_ALC(alcProcessContext)(Context(context)); }

void* OpenAlContextApi::GetProcAddress(void* device, const std::string& name) {
    return FW_CALL_ALC(alcGetProcAddress)(Device(device), name.c_str());
}

bool OpenAlContextApi::LoopbackAvailable() {
    // The slot is tested first so that a library without the query answers false;
    // IsExtensionPresent alone would throw.
    return Alc().alcIsExtensionPresent != nullptr && IsExtensionPresent(nullptr, "ALC_SOFT_loopback");
}

void* OpenAlContextApi::LoopbackOpenDevice() {
    if (!LoopbackAvailable()) {
        throw NotSupportedError("the sound library offers no loopback device");
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(GetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return Require(open, "alcLoopbackOpenDeviceSOFT")(nullptr);
}

void OpenAlContextApi::RenderSamples(void* device, void* destination, std::int32_t frames) {
    if (frames < 0) {
        throw ArgumentOutOfRangeError("frames: must not be negative");
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(GetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Frames count one sample per channel: 512 frames of 16-bit stereo fill 2048 bytes.
    Require(render, "alcRenderSamplesSOFT")(Device(device), destination, frames);
}

}  // namespace fw
