#pragma once

#include <cstdint>

namespace platform {

// The few GL ES functions the context stand-in calls itself, looked up in the GL ES library
// (never through EGL's look-up, which answers for names the driver lacks).
struct EaglGlFunctions {
    using Enum = std::uint32_t;

    void (*GetIntegerv)(Enum name, std::int32_t* values) = nullptr;
    Enum (*GetError)() = nullptr;
    void (*RenderbufferStorage)(Enum target, Enum internalFormat, std::int32_t width, std::int32_t height) = nullptr;
    void (*Flush)() = nullptr;
    void (*BindFramebuffer)(Enum target, std::uint32_t framebuffer) = nullptr;
    void (*GenFramebuffers)(std::int32_t count, std::uint32_t* names) = nullptr;
    void (*DeleteFramebuffers)(std::int32_t count, const std::uint32_t* names) = nullptr;
    void (*FramebufferRenderbuffer)(Enum target, Enum attachment, Enum renderbufferTarget, std::uint32_t renderbuffer) = nullptr;
    void (*BlitFramebuffer)(std::int32_t srcX0, std::int32_t srcY0, std::int32_t srcX1, std::int32_t srcY1,
                            std::int32_t dstX0, std::int32_t dstY0, std::int32_t dstX1, std::int32_t dstY1,
                            std::uint32_t mask, Enum filter) = nullptr;
    void (*ReadPixels)(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Enum format, Enum type,
                       void* pixels) = nullptr;
    void (*PixelStorei)(Enum name, std::int32_t value) = nullptr;
    void (*Enable)(Enum capability) = nullptr;
    void (*Disable)(Enum capability) = nullptr;
    std::uint8_t (*IsEnabled)(Enum capability) = nullptr;
    // For pictures shown in the window without the game's drawing (the movie player's).
    void (*GenTextures)(std::int32_t count, std::uint32_t* names) = nullptr;
    void (*DeleteTextures)(std::int32_t count, const std::uint32_t* names) = nullptr;
    void (*BindTexture)(Enum target, std::uint32_t texture) = nullptr;
    void (*TexImage2D)(Enum target, std::int32_t level, std::int32_t internalFormat, std::int32_t width,
                       std::int32_t height, std::int32_t border, Enum format, Enum type, const void* pixels) = nullptr;
    void (*FramebufferTexture2D)(Enum target, Enum attachment, Enum textureTarget, std::uint32_t texture,
                                 std::int32_t level) = nullptr;
    void (*GetBooleanv)(Enum name, std::uint8_t* values) = nullptr;
    void (*ColorMask)(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) = nullptr;
    void (*ClearBufferfv)(Enum buffer, std::int32_t drawBuffer, const float* value) = nullptr;

    // Loaded once per process. Raises EaglError when the library or one of the functions is missing.
    static const EaglGlFunctions& Get();
};

}  // namespace platform
