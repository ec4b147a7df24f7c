#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace fw {

// One built-in effect binary, read from the program's embedded resources on first use and kept.
// Safe from any thread: the first reader loads under the holder's lock. One named instance per
// built-in effect; the resource names are the effects' type names (tools/effects/EffectList.h).
class BuiltinEffectCode {
public:
    explicit BuiltinEffectCode(std::string resourceName) : resourceName_(std::move(resourceName)) {}
    BuiltinEffectCode(const BuiltinEffectCode&) = delete;
    BuiltinEffectCode& operator=(const BuiltinEffectCode&) = delete;

    static BuiltinEffectCode& AlphaTest();
    static BuiltinEffectCode& Lit();
    static BuiltinEffectCode& TwoTexture();
    static BuiltinEffectCode& EnvironmentMap();
    static BuiltinEffectCode& Skinned();
    static BuiltinEffectCode& Sprite();

    const std::string& GetResourceName() const noexcept { return resourceName_; }
    // InvalidOperationError when the program carries no such resource; nothing is cached then.
    std::span<const std::uint8_t> GetBytes();

private:
    std::mutex lock_;
    std::string resourceName_;
    std::vector<std::uint8_t> bytes_;
    bool loaded_ = false;
};

}  // namespace fw
