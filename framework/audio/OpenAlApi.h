#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The core AL entry points of the sound library, which is opened by path at first use. Every entry
// is looked up by its published name; a missing name leaves the entry empty, and only a call to that
// entry fails (NotSupportedError). No AL error code is checked here: callers clear and check them.
class OpenAlApi {
public:
    // Resolves a published name to its address, or null.
    using Lookup = std::function<void*(const char* name)>;

    // The handle of the opened library; null when it could not be opened.
    static void* LibraryHandle();
    // Whether the entry of that AL function name was found.
    static bool HasEntry(const char* name);

    static void BufferData(std::int32_t buffer, std::int32_t format, const void* data, std::int32_t size,
                           std::int32_t frequency);
    static void SetBufferInt(std::int32_t buffer, std::int32_t parameter, std::int32_t value);
    static std::int32_t GetBufferInt(std::int32_t buffer, std::int32_t parameter);
    static std::vector<std::int32_t> GenBuffers(std::int32_t count);
    static std::int32_t GenBuffer();
    static void DeleteBuffers(std::int32_t count, const std::int32_t* ids);
    static void DeleteBuffers(const std::vector<std::int32_t>& ids);
    static bool IsBuffer(std::int32_t buffer);
    static void GenSources(std::vector<std::int32_t>& ids);
    static void DeleteSource(std::int32_t source);
    static bool IsSource(std::int32_t source);
    static void SourcePlay(std::int32_t source);
    static void SourcePause(std::int32_t source);
    static void SourceStop(std::int32_t source);
    static void SourceInt(std::int32_t source, std::int32_t parameter, std::int32_t value);
    static void SourceBool(std::int32_t source, std::int32_t parameter, bool value);
    static void SourceInt3(std::int32_t source, std::int32_t parameter, std::int32_t a, std::int32_t b,
                           std::int32_t c);
    static void SourceFloat(std::int32_t source, std::int32_t parameter, float value);
    static void SourceVector(std::int32_t source, std::int32_t parameter, float x, float y, float z);
    static std::int32_t GetSourceInt(std::int32_t source, std::int32_t parameter);
    static void GetSourceVector(std::int32_t source, std::int32_t parameter, float& x, float& y, float& z);
    static float GetSourceFloat(std::int32_t source, std::int32_t parameter);
    static std::int32_t GetSourceState(std::int32_t source);
    static void QueueBuffers(std::int32_t source, const std::vector<std::int32_t>& ids);
    static void QueueBuffer(std::int32_t source, std::int32_t buffer);
    static std::vector<std::int32_t> UnqueueBuffers(std::int32_t source, std::int32_t count);
    static void UnqueueBuffers(std::int32_t source, std::vector<std::int32_t>& ids);
    static void GetListenerVector(std::int32_t parameter, float& x, float& y, float& z);
    static void SetDistanceModel(std::int32_t model);
    static void SetDopplerFactor(float factor);
    static float GetDopplerFactor();
    static std::int32_t GetDistanceModel();
    static std::int32_t GetError();
    static std::string GetErrorText(std::int32_t code);
    static std::int32_t GetEnumValue(const std::string& name);
    static bool IsExtensionPresent(const std::string& name);
    static void* GetProcAddress(const std::string& name);
    static std::optional<std::string> QueryString(std::int32_t parameter);

    // Resolves every AL and ALC entry again through the lookup given, or through the library when
    // it is empty; lets a test stand in for a library that lacks some names.
    static void ReloadEntries(Lookup lookup);
};

}  // namespace fw
