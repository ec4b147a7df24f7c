/*
 * Makes effects out of binaries, parsing each effect key once per device and cloning the result.
 * Construction from bytes goes through the empty constructor, reads the header, looks the key up
 * in the device's cache and, on a miss, has a fresh source effect read the body before it is
 * cached. The new object then copies from that source and counts as a clone, even the first time.
 * Shaders are shared between a source and its clones, so only the source disposes them, while
 * parameters, techniques and constant buffers are copied.
 */
#include "framework/graphics/ShaderEffect.h"

#include <utility>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderPass.h"
#include "framework/graphics/ShaderTechnique.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgramTable.h"

namespace fw {
namespace {

// Puts four bytes together with the lowest first, so 01 02 00 00 gives 513. The shifts are done
// unsigned to keep the top byte out of the sign bit of a signed shift. The caller must have made
// sure that at + 3 is inside the span.
std::int32_t ReadInt32At(std::span<const std::uint8_t> code, std::size_t at) noexcept {
    const std::uint32_t value = static_cast<std::uint32_t>(code[at]) | static_cast<std::uint32_t>(code[at + 1]) << 8 |
                                static_cast<std::uint32_t>(code[at + 2]) << 16 |
                                static_cast<std::uint32_t>(code[at + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

// Hands back the reference it was given, so the result of a temporary argument has to be copied in
// the same statement, as LinkPrograms does.
const std::shared_ptr<RenderDevice>& RequireDevice(const std::shared_ptr<RenderDevice>& device) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    return device;
}

std::shared_ptr<RenderDevice> DeviceOf(const ShaderEffect* source) {
    if (source == nullptr) {
        throw ArgumentNullError("source effect");
    }
    std::shared_ptr<RenderDevice> device = RenderDevice::From(source->GetDevice());
    if (!device) {
        throw ArgumentNullError("the source effect has no device");
    }
    return device;
}

}  // namespace

// The shader list starts as an empty vector, not a null pointer, because GetShaders dereferences
// it without a test.
ShaderEffect::ShaderEffect(const std::shared_ptr<RenderDevice>& device)
    : parameters_(EffectParamCollection::Empty()),
      shaders_(std::make_shared<const std::vector<std::shared_ptr<GpuShader>>>()) {
    AttachDevice(RequireDevice(device));
}

ShaderEffect::ShaderEffect(const ShaderEffect* source)
    : parameters_(EffectParamCollection::Empty()),
      shaders_(std::make_shared<const std::vector<std::shared_ptr<GpuShader>>>()) {
    AttachDevice(DeviceOf(source));
    isClone_ = true;
    CopyFrom(*source);
}

// The length is capped at the largest 32-bit signed value so that the conversion cannot turn it
// negative.
ShaderEffect::ShaderEffect(const std::shared_ptr<RenderDevice>& device, std::span<const std::uint8_t> code)
    : ShaderEffect(device, code, 0, static_cast<std::int32_t>(std::min<std::size_t>(code.size(), 0x7FFFFFFF))) {}

// The empty constructor has finished when this body runs, so the object counts as built: an
// exception below still runs the destructor, which takes the effect off its device again.
ShaderEffect::ShaderEffect(const std::shared_ptr<RenderDevice>& device, std::span<const std::uint8_t> code,
                           std::int32_t offset, std::int32_t count)
    : ShaderEffect(device) {
    // Offset is tested before it is subtracted, or the unsigned difference would wrap. Of 12
    // bytes, offset 10 with count 5 is refused because only 2 are left.
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) > code.size() ||
        static_cast<std::size_t>(count) > code.size() - static_cast<std::size_t>(offset)) {
        throw ArgumentOutOfRangeError("effect binary range " + std::to_string(offset) + "+" + std::to_string(count) +
                                      " of " + std::to_string(code.size()) + " bytes");
    }
    // Nothing behind offset + count is ever read.
    const std::span<const std::uint8_t> binary = code.subspan(static_cast<std::size_t>(offset),
                                                              static_cast<std::size_t>(count));
    const EffectFileHeader header = ReadHeader(binary, 0);
    const std::shared_ptr<RenderDevice> owner = RenderDevice::From(GetDevice());
    auto& cache = owner->GetEffectCache();
    auto found = cache.find(header.effectKey);
    std::shared_ptr<ShaderEffect> source;
    // On a hit only the header has been read; the body bytes are not looked at.
    if (found != cache.end()) {
        source = found->second;
    } else {
        source = std::make_shared<ShaderEffect>(owner);
        BinaryReader reader(binary.subspan(EffectFileHeader::Size));
        source->ReadBody(reader);
        // The body parser must stop exactly where the closing signature begins, so a parse that
        // has lost its place is caught here, before the source enters the cache.
        if (reader.ReadInt32() != EffectFileHeader::Signature) {
            throw ArgumentError("the effect binary does not end with its signature");
        }
        cache.emplace(header.effectKey, source);
    }
    isClone_ = true;
    CopyFrom(*source);
}

ShaderEffect::~ShaderEffect() { UnregisterFromDevice(); }

EffectFileHeader ShaderEffect::ReadHeader(std::span<const std::uint8_t> code, std::int32_t offset) {
    // The size test comes first so that the subtraction cannot wrap. The fields are the signature
    // at 0, the version at 4, the profile at 5 and the key at 6 to 9, counted from the offset.
    if (offset < 0 || code.size() < EffectFileHeader::Size ||
        static_cast<std::size_t>(offset) > code.size() - EffectFileHeader::Size) {
        throw ArgumentError("the effect binary is too short for its header");
    }
    const auto at = static_cast<std::size_t>(offset);
    EffectFileHeader header;
    header.signature = ReadInt32At(code, at);
    header.version = code[at + 4];
    header.profile = code[at + 5];
    header.effectKey = ReadInt32At(code, at + 6);
    if (header.signature != EffectFileHeader::Signature) {
        throw GeneralError("not an effect binary: wrong signature");
    }
    if (header.version < EffectFileHeader::Version) {
        throw GeneralError("the effect binary's version " + std::to_string(header.version) + " is too old");
    }
    if (header.version > EffectFileHeader::Version) {
        throw GeneralError("the effect binary's version " + std::to_string(header.version) + " is too new");
    }
    if (header.profile != GpuShader::GetProfile()) {
        throw GeneralError("the effect binary was made for shader profile " + std::to_string(header.profile));
    }
    header.bodyStart = offset + EffectFileHeader::Size;
    return header;
}

std::shared_ptr<ShaderEffect> ShaderEffect::Clone() const { return std::make_shared<ShaderEffect>(this); }

void ShaderEffect::CopyFrom(const ShaderEffect& source) {
    parameters_ = source.parameters_->Clone();
    // The clone is passed as the new owner, so that the copied techniques belong to this effect
    // and not to the source.
    techniques_ = source.techniques_.Clone(this);
    std::vector<std::shared_ptr<UniformBlock>> buffers;
    buffers.reserve(source.constantBuffers_.size());
    for (const std::shared_ptr<UniformBlock>& buffer : source.constantBuffers_) {
        buffers.push_back(std::make_shared<UniformBlock>(*buffer));
    }
    constantBuffers_ = std::move(buffers);
    // The selected technique is carried over by position: if the source has its technique 2
    // selected, the clone selects its own technique 2. A selection that is not in the source's
    // list becomes none.
    const std::int32_t current = source.techniques_.IndexOf(source.currentTechnique_.get());
    currentTechnique_ = current >= 0 ? techniques_.GetAt(current) : nullptr;
    shaders_ = source.shaders_;
}

void ShaderEffect::HandleDeviceReset() {
    for (const std::shared_ptr<UniformBlock>& buffer : constantBuffers_) {
        buffer->Clear();
    }
}

// Without disposing, or when already disposed, only the base class part runs. Disposing a source
// also ends the shaders its clones use, since they hold the same objects.
void ShaderEffect::DisposeCore(bool disposing) {
    if (disposing && !IsDisposed()) {
        // Only the cached source owns the shaders; clones share them.
        if (!isClone_) {
            for (const std::shared_ptr<GpuShader>& shader : *shaders_) {
                shader->Dispose();
            }
        }
        // Kept, not dropped: the device may be disposing its registry, whose entries do not keep
        // the buffers alive, and must not see one destroyed under it.
        for (const std::shared_ptr<UniformBlock>& buffer : constantBuffers_) {
            buffer->Dispose();
        }
    }
    GfxResourceBase::DisposeCore(disposing);
}

void ShaderEffect::LinkPrograms() {
    const std::shared_ptr<RenderDevice> device = RequireDevice(RenderDevice::From(GetDevice()));
    // Linking makes the new program current; the device's idea of the current program must stay true.
    GLint current = 0;
    // The program is read before the loop and put back on both ways out, after success and before
    // an error is passed on. The first failing pass ends the loop, so later passes are then left
    // unlinked.
    GlEntryPoints::QueryInteger(GL_CURRENT_PROGRAM, current);
    try {
        for (const std::shared_ptr<ShaderTechnique>& technique : techniques_) {
            for (const std::shared_ptr<ShaderPass>& pass : technique->GetPasses()) {
                // A pass without both stages cannot be drawn at all; that stays a failure of the draw.
                if (pass->GetVertexShader() && pass->GetPixelShader()) {
                    device->GetProgramTable().GetProgram(pass->GetVertexShader().get(), pass->GetPixelShader().get());
                }
            }
        }
    } catch (...) {
        GlEntryPoints::glUseProgram(static_cast<GLuint>(current));
        throw;
    }
    GlEntryPoints::glUseProgram(static_cast<GLuint>(current));
}

}  // namespace fw
