#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/resources/GfxResourceBase.h"

namespace fw {

class EffectParam;
class EffectParamCollection;
class LinkedProgram;
class RenderDevice;

// One constant buffer of an effect: bytes packing a fixed list of parameters at fixed offsets,
// uploaded as one vec4 array uniform named after the buffer. Uploads happen only when the bytes
// changed, a new program is met, or another buffer was uploaded since (they share GL's uniform
// state). Buffers are told apart by ids that are never reused, so a buffer that dies can never be
// mistaken for a later one at the same address.
class UniformBlock : public GfxResourceBase {
public:
    UniformBlock(const std::shared_ptr<RenderDevice>& device, std::int32_t sizeInBytes,
                 std::vector<std::int32_t> parameterIndexes, std::vector<std::int32_t> offsets, std::string name);
    // A copy for an effect clone: the same layout, its own bytes, nothing uploaded yet.
    explicit UniformBlock(const UniformBlock& source);
    ~UniformBlock() override;

    std::int32_t GetSizeInBytes() const noexcept { return sizeInBytes_; }
    const std::string& GetName() const noexcept { return name_; }
    const std::vector<std::int32_t>& GetParameterIndexes() const noexcept { return *parameterIndexes_; }
    const std::vector<std::int32_t>& GetOffsets() const noexcept { return *offsets_; }
    std::span<const std::uint8_t> GetBytes() const noexcept;
    std::int32_t GetHashKey() const noexcept { return hashKey_; }
    void SetHashKey(std::int32_t key) noexcept { hashKey_ = key; }
    std::uint64_t GetStateKey() const noexcept { return stateKey_; }
    void SetStateKey(std::uint64_t key) noexcept { stateKey_ = key; }
    bool IsDirty() const noexcept { return dirty_; }
    void MarkDirty() noexcept { dirty_ = true; }

    // FNV-1a of the low bytes of each (parameter index | offset).
    void ComputeHashKey();
    // Forgets the program so the next upload looks the location up again (device reset).
    void Clear() noexcept { lastProgramId_ = 0; }

    // Copies rows x columns floats to the byte offset: 1 x 1, 1 x n and 4 x 4 contiguously, any
    // other shape one 16-byte register per row. Every bound is checked before a byte is written:
    // a negative shape, too little data or a write past the storage raises ArgumentError.
    void WriteValues(std::int32_t offset, std::int32_t rows, std::int32_t columns, std::span<const float> data);

    // Writes one parameter (each element in turn for an array) from the byte offset; returns the
    // 16-byte registers written. A matrix writes one column per register. NotSupportedError for a
    // value that is not boolean, integer or float.
    std::int32_t WriteParam(std::int32_t offset, const EffectParam& parameter);
    // Rewrites the packed parameters changed since the last update (all of them the first time).
    // IndexOutOfRangeError for a packed index outside the collection.
    void Update(const EffectParamCollection& parameters);

    // Uploads the bytes to the program's uniform when needed; nothing when the program lacks it.
    void Upload(LinkedProgram& program);

    // Whichever buffer was uploaded last is forgotten (device disposal), so the next upload of any
    // buffer goes to GL.
    static void ForgetLastUploaded() noexcept;

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "UniformBlock"; }

private:
    std::uint8_t* Bytes() noexcept;
    void ReleaseLastUploaded() noexcept;

    // Float-typed storage so that GL receives properly aligned floats; addressed as bytes.
    std::vector<float> storage_;
    std::int32_t sizeInBytes_;
    std::shared_ptr<const std::vector<std::int32_t>> parameterIndexes_;
    std::shared_ptr<const std::vector<std::int32_t>> offsets_;
    std::string name_;
    std::uint64_t lastProgramId_ = 0;
    std::uint64_t stateKey_ = 0;
    bool dirty_ = false;
    std::int32_t location_ = -1;
    std::int32_t hashKey_ = 0;
    std::uint64_t id_;
};

}  // namespace fw
