#include "framework/gl/NullGl.h"

#include <utility>

#include "framework/gl/GlEntryPoints.h"

namespace fw {
namespace {

template <typename F>
struct Silent;

template <typename R, typename... Args>
struct Silent<R(Args...)> {
    static R GL_APIENTRY Call(Args...) {
        if constexpr (!std::is_void_v<R>) {
            return R{};
        }
    }
};

std::string& VersionText() {
    static std::string text = "OpenGL ES 3.0 stub";
    return text;
}

void GL_APIENTRY GetIntegerv(GLenum name, GLint* value) {
    switch (name) {
        case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS:
        case GL_MAX_VERTEX_ATTRIBS:
            *value = 16;
            break;
        case GL_MAX_TEXTURE_SIZE:
        case GL_MAX_CUBE_MAP_TEXTURE_SIZE:
            *value = 4096;
            break;
        default:
            *value = 0;
            break;
    }
}

const GLubyte* GL_APIENTRY GetString(GLenum name) {
    if (name != GL_VERSION || VersionText().empty()) {
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(VersionText().c_str());
}

GLenum GL_APIENTRY CheckFramebufferStatus(GLenum) { return GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

void InstallNullGl() {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) GlEntryPoints::name = &Silent<ret params>::Call;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    GlEntryPoints::glGetIntegerv = &GetIntegerv;
    GlEntryPoints::glGetString = &GetString;
    GlEntryPoints::glCheckFramebufferStatus = &CheckFramebufferStatus;
    GlEntryPoints::SelectEsApi();
    GlEntryPoints::Extensions.clear();
}

void SetNullGlVersion(std::string text) { VersionText() = std::move(text); }

}  // namespace fw
