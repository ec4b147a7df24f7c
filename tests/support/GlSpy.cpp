/*
 * Slips logging functions between callers and the loaded GL driver. The constructor captures the
 * driver's functions, points every loaded slot at a Forward instance that logs the bare name, then
 * replaces a few slots with handwritten functions that also log arguments. Both kinds write to the
 * log before calling the driver, so the text is present even while the driver is still inside the
 * call. The log and the captured table are static and shared by the process.
 */
#include "tests/support/GlSpy.h"

#include <cstdio>
#include <utility>

#include "framework/gl/GlEntryPoints.h"
#include "tests/support/GlCallRecorder.h"

namespace testsupport {
namespace {

using fw::GlEntryId;
using fw::GlEntryPoints;

std::vector<std::string>& Log() {
    static std::vector<std::string> calls;
    return calls;
}

// The driver's functions, captured when the spy is installed.
GlEntryPoints::SlotTable& Real() {
    static GlEntryPoints::SlotTable table;
    return table;
}

template <GlEntryId Id, typename F>
struct Forward;

// Splits the signature into result and arguments so that one Call fits any entry point. The Id is
// part of the type, which gives two functions with the same signature separate real pointers and
// names.
template <GlEntryId Id, typename R, typename... Args>
struct Forward<Id, R(Args...)> {
    using Pointer = R (*)(Args...);
    // Must be set before Call is put in a slot, since Call uses it without a check.
    static inline Pointer real = nullptr;
    static R GL_APIENTRY Call(Args... args) {
        Log().push_back(GlEntryPoints::EntryName(Id));
        return real(args...);
    }
};

std::string Int(long long value) { return std::to_string(value); }

void GL_APIENTRY Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    Log().push_back(GlCallRecorder::Call("glScissor", {Int(x), Int(y), Int(w), Int(h)}));
    Real().glScissor(x, y, w, h);
}
void GL_APIENTRY Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Log().push_back(GlCallRecorder::Call("glViewport", {Int(x), Int(y), Int(w), Int(h)}));
    Real().glViewport(x, y, w, h);
}
void GL_APIENTRY ClearBuffers(GLbitfield mask) {
    Log().push_back(GlCallRecorder::Call("glClear", {GlCallRecorder::Enum(mask)}));
    Real().glClear(mask);
}
void GL_APIENTRY ClearDepth(GLfloat depth) {
    Log().push_back(GlCallRecorder::Call("glClearDepthf", {GlCallRecorder::Float(depth)}));
    Real().glClearDepthf(depth);
}
// Logs the location and count but not the values, so uploads of different data to one location
// read the same.
void GL_APIENTRY Uniform4fv(GLint location, GLsizei count, const GLfloat* values) {
    Log().push_back(GlCallRecorder::Call("glUniform4fv", {Int(location), Int(count)}));
    Real().glUniform4fv(location, count, values);
}
void GL_APIENTRY EnableAttrib(GLuint index) {
    Log().push_back(GlCallRecorder::Call("glEnableVertexAttribArray", {Int(index)}));
    Real().glEnableVertexAttribArray(index);
}
void GL_APIENTRY DisableAttrib(GLuint index) {
    Log().push_back(GlCallRecorder::Call("glDisableVertexAttribArray", {Int(index)}));
    Real().glDisableVertexAttribArray(index);
}

void GL_APIENTRY BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    Log().push_back(GlCallRecorder::Call("glBufferData", {GlCallRecorder::Enum(target), Int(size),
                                                          GlCallRecorder::Enum(usage)}));
    Real().glBufferData(target, size, data, usage);
}
void GL_APIENTRY BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Log().push_back(GlCallRecorder::Call("glBufferSubData", {GlCallRecorder::Enum(target), Int(offset), Int(size)}));
    Real().glBufferSubData(target, offset, size, data);
}

}  // namespace

// The guard member has captured the slots already; Real takes its own copy here, before the first
// slot changes, or the forwarders would end up calling themselves.
GlSpy::GlSpy() {
    Log().clear();
    Real() = GlEntryPoints::CaptureSlots();
// Expands once per entry in the list, passing over slots that are not loaded so that they stay as
// they were.
#define GL_ENTRY_POINT(load, ret, name, params, alternative)                         \
    if (GlEntryPoints::IsLoaded(GlEntryId::name)) {                                  \
        Forward<GlEntryId::name, ret params>::real = Real().name;                    \
        GlEntryPoints::name = &Forward<GlEntryId::name, ret params>::Call;           \
    }
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    // These assignments must follow the list expansion, which would otherwise overwrite them with
    // the name-only forwarders.
    GlEntryPoints::glScissor = &Scissor;
    GlEntryPoints::glViewport = &Viewport;
    GlEntryPoints::glClear = &ClearBuffers;
    GlEntryPoints::glClearDepthf = &ClearDepth;
    GlEntryPoints::glUniform4fv = &Uniform4fv;
    GlEntryPoints::glEnableVertexAttribArray = &EnableAttrib;
    GlEntryPoints::glDisableVertexAttribArray = &DisableAttrib;
    GlEntryPoints::glBufferData = &BufferData;
    GlEntryPoints::glBufferSubData = &BufferSubData;
}

GlSpy::~GlSpy() { Log().clear(); }

std::vector<std::string> GlSpy::Take() { return std::exchange(Log(), {}); }

void GlSpy::Clear() { Log().clear(); }

// Matches plain text from the start: "glClear" also counts glClearDepthf calls, while "glClear("
// counts only glClear. An empty prefix counts the whole log.
std::size_t GlSpy::Count(const std::string& prefix) const {
    std::size_t count = 0;
    for (const std::string& call : Log()) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace testsupport
