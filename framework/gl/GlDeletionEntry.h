#pragma once

#include <cstdint>

namespace fw {

// One GL object awaiting deletion: the kind in the low 32 bits, the GL name in the high 32 bits.
class GlDeletionEntry {
public:
    static constexpr std::uint32_t KindTexture = 0;
    static constexpr std::uint32_t KindBuffer = 1;
    static constexpr std::uint32_t KindShader = 2;
    static constexpr std::uint32_t KindProgram = 3;
    static constexpr std::uint32_t KindOther = 4;
    static constexpr std::uint32_t KindFramebuffer = 5;
    static constexpr std::uint32_t KindRenderbuffer = 6;

    constexpr explicit GlDeletionEntry(std::uint64_t value) noexcept : value_(value) {}
    static constexpr GlDeletionEntry Make(std::uint32_t name, std::uint32_t kind) noexcept {
        return GlDeletionEntry(static_cast<std::uint64_t>(name) << 32 | kind);
    }

    constexpr std::uint64_t Value() const noexcept { return value_; }
    constexpr std::uint32_t Kind() const noexcept { return static_cast<std::uint32_t>(value_ & 0xFFFFFFFFu); }
    constexpr std::uint32_t Name() const noexcept { return static_cast<std::uint32_t>(value_ >> 32); }

    // Deletes the object on the current context. Shaders and programs GL no longer knows are skipped;
    // kind 4 and unknown kinds are dropped.
    void Run() const;

private:
    std::uint64_t value_;
};

}  // namespace fw
