/*
 * Gives a linked GL program a process-wide id and looks up its uniforms through a cache by name.
 */
#include "framework/resources/LinkedProgram.h"

#include <atomic>

#include "framework/gl/GlEntryPoints.h"

namespace fw {
namespace {

std::uint64_t NextProgramId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the ids need only be distinct and order no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

LinkedProgram::LinkedProgram(std::uint32_t program) : program_(program), id_(NextProgramId()) {}

std::int32_t LinkedProgram::FindUniform(const std::string& name) {
    const auto found = uniformLocations_.find(name);
    if (found != uniformLocations_.end()) {
        return found->second;
    }
    const std::int32_t location = GlEntryPoints::glGetUniformLocation(program_, name.c_str());
    // Storing -1 as well spares GL repeated questions about an absent uniform.
    uniformLocations_.emplace(name, location);
    return location;
}

}  // namespace fw
