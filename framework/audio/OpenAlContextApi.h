#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The ALC entry points (devices, contexts, capture) of the library opened by OpenAlApi. Devices and
// contexts are native pointers; null means none.
class OpenAlContextApi {
public:
    static void* CreateContext(void* device, const std::vector<std::int32_t>& attributes);
    static std::int32_t GetErrorForDevice(void* device);
    static std::int32_t GetError();
    static void GetInteger(void* device, std::int32_t parameter, std::int32_t count, std::int32_t* destination);
    static bool MakeContextCurrent(void* context);
    static void DestroyContext(void* context);
    static bool CloseDevice(void* device);
    // The empty name selects the default device.
    static void* OpenDevice(const std::string& name);
    static void* CaptureOpenDevice(const std::string& name, std::int32_t frequency, std::int32_t format,
                                   std::int32_t bufferSize);
    static void CaptureStart(void* device);
    static void CaptureSamples(void* device, void* destination, std::int32_t samples);
    static void CaptureStop(void* device);
    static bool CaptureCloseDevice(void* device);
    static bool IsExtensionPresent(void* device, const std::string& name);
    static const char* GetStringPointer(void* device, std::int32_t parameter);
    static std::string GetString(void* device, std::int32_t parameter);
    static void SuspendContext(void* context);
    static void ProcessContext(void* context);
    static void* GetProcAddress(void* device, const std::string& name);

    // Offline rendering (the loopback extension): a device that mixes only when asked, into memory.
    static bool LoopbackAvailable();
    static void* LoopbackOpenDevice();
    static void RenderSamples(void* device, void* destination, std::int32_t frames);
};

}  // namespace fw
