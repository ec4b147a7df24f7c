#pragma once

// Extension names the entry-point loader and the capability probe test; shared so that the two
// always agree (a capability is reported only where the loader also fills its functions).
namespace fw::GlExtensionNames {

inline constexpr const char* FramebufferObjectExt = "GL_EXT_framebuffer_object";
inline constexpr const char* FramebufferObjectOes = "GL_OES_framebuffer_object";

// Multisampled framebuffers, in the order the loader tries them.
inline constexpr const char* MultisampleExt = "GL_EXT_framebuffer_multisample";
inline constexpr const char* MultisampleApple = "GL_APPLE_framebuffer_multisample";
inline constexpr const char* MultisampleRenderToTexture = "GL_EXT_multisampled_render_to_texture";
inline constexpr const char* MultisampleAngle = "GL_ANGLE_framebuffer_multisample";

inline constexpr const char* DrawBuffersIndexed = "GL_EXT_draw_buffers_indexed";
inline constexpr const char* BaseInstance = "GL_EXT_base_instance";
inline constexpr const char* Debug = "GL_KHR_debug";

}  // namespace fw::GlExtensionNames
