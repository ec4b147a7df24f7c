/*
 * Turns stored GLSL source into a GL shader on request and remembers where each linked program put
 * the shader's attributes. glShader_ holds the GL name or -1, and reset, disposal, destruction and
 * a failed compile all give it up through ReleaseGlShader, which also empties the recorded
 * locations. A program must go through QueryAttributeLocations before the per-program lookup can
 * find anything for it.
 */
#include "framework/resources/GpuShader.h"

#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/Fnv1aHash.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GfxDeviceLink.h"

namespace fw {

GpuShader::GpuShader(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t stage,
                     std::span<const std::uint8_t> code, std::vector<ShaderSamplerSlot> samplers,
                     std::vector<std::int32_t> constantBufferIndexes, std::vector<ShaderAttribute> attributes)
    : hashKey_(Fnv1aHash::HashBytes(code)),
      samplers_(std::move(samplers)),
      constantBufferIndexes_(std::move(constantBufferIndexes)),
      stage_(stage),
      attributes_(std::move(attributes)),
      source_(code.begin(), code.end()) {
    // Comes last because registration makes the shader reachable by a device reset, which uses the
    // members set up above.
    AttachDevice(device);
}

GpuShader::~GpuShader() {
    // Destroyed undisposed: the GL shader still goes through the device's queue.
    if (!IsDisposed()) {
        // Must precede unregistering, which clears the device link needed to queue the name.
        ReleaseGlShader();
    }
    UnregisterFromDevice();
}

std::int32_t GpuShader::GetGlShader() {
    if (glShader_ != -1) {
        return glShader_;
    }
    const GLuint shader = GlEntryPoints::glCreateShader(stage_ == StageVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (shader == 0) {
        throw InvalidOperationError("GL could not create a shader object");
    }
    // Stored before compiling so that the failure path below can release it through
    // ReleaseGlShader, which puts back -1 and lets the next call start afresh.
    glShader_ = static_cast<std::int32_t>(shader);
    GlEntryPoints::SetShaderSource(shader, source_);
    GlEntryPoints::glCompileShader(shader);
    GLint status = 0;
    GlEntryPoints::QueryShaderInt(shader, GL_COMPILE_STATUS, status);
    if (status == 1) {
        return glShader_;
    }
    const std::string log = GlEntryPoints::ReadShaderLog(shader);
    ReleaseGlShader();
    throw InvalidOperationError(std::string(stage_ == StageVertex ? "vertex" : "pixel") +
                                " shader failed to compile: " + log);
}

void GpuShader::QueryAttributeLocations(std::uint32_t program) {
    std::vector<std::int32_t> locations;
    locations.reserve(attributes_.size());
    for (const ShaderAttribute& attribute : attributes_) {
        locations.push_back(GlEntryPoints::glGetAttribLocation(program, attribute.Name.c_str()));
    }
    // Entry i belongs to attributes_[i], the pairing FindAttributeLocation depends on. Assigning
    // replaces an older record, which matters when a program is linked again or GL reuses its
    // name.
    locationsByProgram_[program] = std::move(locations);
}

std::int32_t GpuShader::FindAttributeLocation(std::uint32_t program, std::int32_t usage,
                                              std::int32_t usageIndex) const {
    const auto found = locationsByProgram_.find(program);
    if (found == locationsByProgram_.end()) {
        return -1;
    }
    for (std::size_t i = 0; i < attributes_.size() && i < found->second.size(); ++i) {
        if (attributes_[i].Usage == usage && attributes_[i].UsageIndex == usageIndex) {
            // The first match decides, even when its recorded location is -1, so callers cannot
            // tell a removed attribute from an unknown one.
            return found->second[i];
        }
    }
    return -1;
}

std::int32_t GpuShader::FindAttributeLocation(std::int32_t usage, std::int32_t usageIndex) const {
    for (const ShaderAttribute& attribute : attributes_) {
        if (attribute.Usage == usage && attribute.UsageIndex == usageIndex) {
            return attribute.Location;
        }
    }
    return -1;
}

void GpuShader::ForgetProgram(std::uint32_t program) { locationsByProgram_.erase(program); }

void GpuShader::BindSamplers(std::uint32_t program) {
    for (const ShaderSamplerSlot& sampler : samplers_) {
        const GLint location = GlEntryPoints::glGetUniformLocation(program, sampler.Name.c_str());
        // GL reports -1 for a sampler the linked program does not use, which is normal and not an
        // error.
        if (location != -1) {
            GlEntryPoints::SetUniformInt(location, sampler.TextureSlot);
        }
    }
}

void GpuShader::ReleaseGlShader() {
    if (glShader_ == -1) {
        return;
    }
    const auto name = static_cast<std::uint32_t>(glShader_);
    // Cleared before the name is queued, so a repeated call returns early and cannot queue it
    // twice. Without a device the name is simply forgotten.
    glShader_ = -1;
    locationsByProgram_.clear();
    if (const auto device = GetDevice()) {
        device->QueueShaderDeletion(name);
    }
}

void GpuShader::DisposeCore(bool disposing) {
    if (!IsDisposed()) {
        // Runs ahead of the base form, which drops the device link and sets the disposed flag
        // tested here.
        ReleaseGlShader();
    }
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
