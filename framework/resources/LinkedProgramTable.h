#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace fw {

class GpuShader;
class LinkedProgram;
class GfxDeviceLink;

// The device's programs, one per vertex and pixel shader pair, linked on first use and kept until
// cleared. A pair is keyed by both shaders' hash keys side by side in 64 bits, so two different
// pairs never share a program.
class LinkedProgramTable {
public:
    explicit LinkedProgramTable(GfxDeviceLink& device) : device_(&device) {}
    ~LinkedProgramTable();
    LinkedProgramTable(const LinkedProgramTable&) = delete;
    LinkedProgramTable& operator=(const LinkedProgramTable&) = delete;

    static std::uint64_t PairKey(const GpuShader& vertexShader, const GpuShader& pixelShader) noexcept;

    // The pair's program, linked on a miss. A missing shader is ArgumentNullError; compile and link
    // failures raise InvalidOperationError with the driver's log and leave no entry, so the next
    // request tries again.
    const std::shared_ptr<LinkedProgram>& GetProgram(GpuShader* vertexShader, GpuShader* pixelShader);
    std::shared_ptr<LinkedProgram> Link(GpuShader& vertexShader, GpuShader& pixelShader);

    std::size_t Count() const noexcept { return programs_.size(); }
    // Hands every program to the device's deferred deletion and forgets them.
    void Clear();
    void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }

private:
    // A shader records attribute locations per GL program name; a name GL hands out again after a
    // deletion is queried afresh when its new program links, so stale records are never read.
    std::map<std::uint64_t, std::shared_ptr<LinkedProgram>> programs_;
    GfxDeviceLink* device_;
    bool disposed_ = false;
};

}  // namespace fw
