#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fw {

// One linked GL program with the uniform locations already asked of GL (misses included). Each
// program gets an id of its own that is never reused, for caches keyed by program.
class LinkedProgram {
public:
    explicit LinkedProgram(std::uint32_t program);

    std::uint32_t GetProgram() const noexcept { return program_; }
    std::uint64_t GetId() const noexcept { return id_; }

    // The cached location, or GL's answer stored under the name (also when it is -1).
    std::int32_t FindUniform(const std::string& name);

private:
    std::map<std::string, std::int32_t, std::less<>> uniformLocations_;
    std::uint32_t program_;
    std::uint64_t id_;
};

}  // namespace fw
