#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace fw {

// One built-in effect binary, read from the program's embedded resources on first use and kept.
// Safe from any thread: the first reader loads under the holder's lock.
class BuiltinEffectCode {
public:
    explicit BuiltinEffectCode(std::string resourceName) : resourceName_(std::move(resourceName)) {}
    BuiltinEffectCode(const BuiltinEffectCode&) = delete;
    BuiltinEffectCode& operator=(const BuiltinEffectCode&) = delete;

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
