#include "tests/support/GlCallRecorder.h"

#include <cstdio>
#include <utility>

#include "framework/gl/GlEntryPoints.h"

namespace testsupport {
namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> calls;
    return calls;
}

using R = GlCallRecorder;

std::string Bool(GLboolean value) { return value != GL_FALSE ? "true" : "false"; }
std::string Int(GLint value) { return std::to_string(value); }

// Stores the finished text, not the arguments, so tests compare whole strings and a change of
// formatting changes what they must expect.
void Add(const std::string& name, const std::vector<std::string>& arguments) { Log().push_back(R::Call(name, arguments)); }

void GL_APIENTRY Enable(GLenum cap) { Add("glEnable", {R::Enum(cap)}); }
void GL_APIENTRY Disable(GLenum cap) { Add("glDisable", {R::Enum(cap)}); }
void GL_APIENTRY BlendColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Add("glBlendColor", {R::Float(r), R::Float(g), R::Float(b), R::Float(a)});
}
void GL_APIENTRY BlendEquationSeparate(GLenum color, GLenum alpha) {
    Add("glBlendEquationSeparate", {R::Enum(color), R::Enum(alpha)});
}
void GL_APIENTRY BlendEquationSeparatei(GLuint buffer, GLenum color, GLenum alpha) {
    Add("glBlendEquationSeparatei", {Int(static_cast<GLint>(buffer)), R::Enum(color), R::Enum(alpha)});
}
void GL_APIENTRY BlendFuncSeparate(GLenum cs, GLenum cd, GLenum as, GLenum ad) {
    Add("glBlendFuncSeparate", {R::Enum(cs), R::Enum(cd), R::Enum(as), R::Enum(ad)});
}
void GL_APIENTRY BlendFuncSeparatei(GLuint buffer, GLenum cs, GLenum cd, GLenum as, GLenum ad) {
    Add("glBlendFuncSeparatei", {Int(static_cast<GLint>(buffer)), R::Enum(cs), R::Enum(cd), R::Enum(as), R::Enum(ad)});
}
void GL_APIENTRY ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    Add("glColorMask", {Bool(r), Bool(g), Bool(b), Bool(a)});
}
void GL_APIENTRY DepthFunc(GLenum func) { Add("glDepthFunc", {R::Enum(func)}); }
void GL_APIENTRY DepthMask(GLboolean flag) { Add("glDepthMask", {Bool(flag)}); }
// The reference value is written in decimal but the mask in hex: GL_ALWAYS with reference 1 and
// mask 0xFF reads "glStencilFunc(0x0207, 1, 0x00FF)".
void GL_APIENTRY StencilFunc(GLenum func, GLint ref, GLuint mask) {
    Add("glStencilFunc", {R::Enum(func), Int(ref), R::Enum(mask)});
}
void GL_APIENTRY StencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) {
    Add("glStencilFuncSeparate", {R::Enum(face), R::Enum(func), Int(ref), R::Enum(mask)});
}
void GL_APIENTRY StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    Add("glStencilOp", {R::Enum(fail), R::Enum(depthFail), R::Enum(pass)});
}
void GL_APIENTRY StencilOpSeparate(GLenum face, GLenum fail, GLenum depthFail, GLenum pass) {
    Add("glStencilOpSeparate", {R::Enum(face), R::Enum(fail), R::Enum(depthFail), R::Enum(pass)});
}
void GL_APIENTRY StencilMask(GLuint mask) { Add("glStencilMask", {R::Enum(mask)}); }
void GL_APIENTRY CullFace(GLenum mode) { Add("glCullFace", {R::Enum(mode)}); }
void GL_APIENTRY FrontFace(GLenum mode) { Add("glFrontFace", {R::Enum(mode)}); }
void GL_APIENTRY PolygonOffset(GLfloat factor, GLfloat units) {
    Add("glPolygonOffset", {R::Float(factor), R::Float(units)});
}
// The value is written in decimal even where it is itself an enumeration, so GL_LINEAR (0x2601)
// appears as 9729 here.
void GL_APIENTRY TexParameteri(GLenum target, GLenum name, GLint value) {
    Add("glTexParameteri", {R::Enum(target), R::Enum(name), Int(value)});
}
void GL_APIENTRY TexParameterf(GLenum target, GLenum name, GLfloat value) {
    Add("glTexParameterf", {R::Enum(target), R::Enum(name), R::Float(value)});
}
// The unit is logged as the enumeration, not as an index: unit 1 reads 0x84C1.
void GL_APIENTRY ActiveTexture(GLenum unit) { Add("glActiveTexture", {R::Enum(unit)}); }
void GL_APIENTRY BindTexture(GLenum target, GLuint texture) {
    Add("glBindTexture", {R::Enum(target), std::to_string(texture)});
}

}  // namespace

GlCallRecorder::GlCallRecorder() {
    using fw::GlEntryPoints;
    Log().clear();
    GlEntryPoints::glEnable = &Enable;
    GlEntryPoints::glDisable = &Disable;
    GlEntryPoints::glBlendColor = &BlendColor;
    GlEntryPoints::glBlendEquationSeparate = &BlendEquationSeparate;
    GlEntryPoints::glBlendEquationSeparatei = &BlendEquationSeparatei;
    GlEntryPoints::glBlendFuncSeparate = &BlendFuncSeparate;
    GlEntryPoints::glBlendFuncSeparatei = &BlendFuncSeparatei;
    GlEntryPoints::glColorMask = &ColorMask;
    GlEntryPoints::glDepthFunc = &DepthFunc;
    GlEntryPoints::glDepthMask = &DepthMask;
    GlEntryPoints::glStencilFunc = &StencilFunc;
    GlEntryPoints::glStencilFuncSeparate = &StencilFuncSeparate;
    GlEntryPoints::glStencilOp = &StencilOp;
    GlEntryPoints::glStencilOpSeparate = &StencilOpSeparate;
    GlEntryPoints::glStencilMask = &StencilMask;
    GlEntryPoints::glCullFace = &CullFace;
    GlEntryPoints::glFrontFace = &FrontFace;
    GlEntryPoints::glPolygonOffset = &PolygonOffset;
    GlEntryPoints::glTexParameteri = &TexParameteri;
    GlEntryPoints::glTexParameterf = &TexParameterf;
    GlEntryPoints::glActiveTexture = &ActiveTexture;
    GlEntryPoints::glBindTexture = &BindTexture;
}

// The body runs before the guard member is destroyed, so the log is emptied first and the slots
// are put back afterwards.
GlCallRecorder::~GlCallRecorder() { Log().clear(); }

// Returns the live log, not a copy: later GL calls extend it, and Take or Clear empties it under a
// reference still held.
const std::vector<std::string>& GlCallRecorder::Calls() const { return Log(); }

// Swaps an empty vector in and moves the old one out, so the caller owns the result and later
// calls cannot alter it.
std::vector<std::string> GlCallRecorder::Take() { return std::exchange(Log(), {}); }

void GlCallRecorder::Clear() { Log().clear(); }

// Four digits is a minimum width, not a limit: 1 gives 0x0001, while a full 32-bit mask gives
// 0xFFFFFFFF, ten characters that fit the buffer with the terminator.
std::string GlCallRecorder::Enum(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// Nine significant digits are enough to tell any two different finite floats apart. Short values
// stay short, as 0.5 gives "0.5", but 0.1f shows its stored value, "0.100000001".
std::string GlCallRecorder::Float(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The separator goes before every argument but the first, so an empty list gives "name()".
std::string GlCallRecorder::Call(const std::string& name, const std::vector<std::string>& arguments) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + arguments[i];
    }
    return text + ")";
}

}  // namespace testsupport
