/*
 * Finds or links the GL program for a vertex and pixel shader pair. GetProgram turns the pair into
 * a key and calls Link only on a miss; Link compiles, links and sets up the program before the
 * table stores it. Clear passes the GL names to the device for deletion, and Dispose does so once.
 */
#include "framework/resources/LinkedProgramTable.h"

#include <cstdio>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"

namespace fw {

LinkedProgramTable::~LinkedProgramTable() {
    // Destroyed undisposed: the device is going too, so nothing is queued.
    disposed_ = true;
}

std::uint64_t LinkedProgramTable::PairKey(const GpuShader& vertexShader, const GpuShader& pixelShader) noexcept {
    // The vertex key fills the high half: keys 1 and 2 give 0x0000000100000002. Going through 32
    // unsigned bits keeps a pixel key with its top bit set out of that half.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(vertexShader.GetHashKey())) << 32 |
           static_cast<std::uint32_t>(pixelShader.GetHashKey());
}

const std::shared_ptr<LinkedProgram>& LinkedProgramTable::GetProgram(GpuShader* vertexShader, GpuShader* pixelShader) {
    if (vertexShader == nullptr) {
        throw ArgumentNullError("vertex shader");
    }
    if (pixelShader == nullptr) {
        throw ArgumentNullError("pixel shader");
    }
    const std::uint64_t key = PairKey(*vertexShader, *pixelShader);
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        // Link finishes before the insertion, so its exceptions leave the map as it was.
        found = programs_.emplace(key, Link(*vertexShader, *pixelShader)).first;
    }
    // The reference points into the map: later insertions leave it valid, but Clear ends it.
    return found->second;
}

std::shared_ptr<LinkedProgram> LinkedProgramTable::Link(GpuShader& vertexShader, GpuShader& pixelShader) {
    // Both shaders compile before a program exists, so a compile failure leaves nothing to release.
    const auto vertexName = static_cast<GLuint>(vertexShader.GetGlShader());
    const auto pixelName = static_cast<GLuint>(pixelShader.GetGlShader());
    const GLuint program = GlEntryPoints::glCreateProgram();
    if (program == 0) {
        throw InvalidOperationError("GL could not create a program object");
    }
    GlEntryPoints::glAttachShader(program, vertexName);
    GlEntryPoints::glAttachShader(program, pixelName);
    GlEntryPoints::glLinkProgram(program);
    // Starting at 0 means a query that writes nothing counts as a failed link.
    GLint status = 0;
    GlEntryPoints::QueryProgramInt(program, GL_LINK_STATUS, status);
    if (status == 0) {
        std::string log = GlEntryPoints::ReadProgramLog(program);
        while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' ')) {
            log.pop_back();
        }
        std::fprintf(stderr, "program link failed: %s\n", log.c_str());
        // Detached so that the failed program no longer holds on to the shaders, which other pairs
        // may use.
        GlEntryPoints::glDetachShader(program, vertexName);
        GlEntryPoints::glDetachShader(program, pixelName);
        device_->QueueProgramDeletion(program);
        throw InvalidOperationError("shader program failed to link: " + log);
    }
    // Only a linked program can be made current and asked for its locations.
    GlEntryPoints::glUseProgram(program);
    vertexShader.QueryAttributeLocations(program);
    pixelShader.BindSamplers(program);
    return std::make_shared<LinkedProgram>(program);
}

void LinkedProgramTable::Clear() {
    for (const auto& [key, program] : programs_) {
        // LinkedProgram does not delete its GL name, so the name must be queued before the entry
        // goes. Anyone still sharing the object keeps only a name due for deletion.
        device_->QueueProgramDeletion(program->GetProgram());
    }
    programs_.clear();
}

void LinkedProgramTable::Dispose() {
    if (disposed_) {
        return;
    }
    Clear();
    disposed_ = true;
}

}  // namespace fw
