#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/GfxResourceBase.h"
#include "framework/resources/VertexTypeLayoutCache.h"

namespace fw {

class VertexLayout;

// A GL array buffer of vertices laid out by a VertexLayout, made at construction with its full size
// (vertex count x layout stride) and filled range by range, contiguously or one element per vertex
// stride. Its GL work runs on the main thread (other threads wait). Not readable on this platform.
class VertexBufferObject : public GfxResourceBase {
public:
    static constexpr std::int32_t UsageWriteOnly = 1;
    static constexpr std::int32_t WriteDiscard = 1;

    // ArgumentNullError without a device or layout; ArgumentOutOfRangeError for a negative count.
    // A layout of another device (or none) moves to this one.
    VertexBufferObject(const std::shared_ptr<GfxDeviceLink>& device, std::shared_ptr<VertexLayout> layout,
                       std::int32_t vertexCount, std::int32_t usage, bool dynamic = false);
    ~VertexBufferObject() override;

    template <typename Vertex>
    static std::shared_ptr<VertexBufferObject> ForType(const std::shared_ptr<GfxDeviceLink>& device,
                                                       std::int32_t vertexCount, std::int32_t usage) {
        return std::make_shared<VertexBufferObject>(device, VertexTypeLayoutCache<Vertex>::Get(), vertexCount, usage);
    }

    std::int32_t VertexCount() const noexcept { return vertexCount_; }
    const std::shared_ptr<VertexLayout>& Layout() const noexcept { return layout_; }
    std::int32_t Usage() const noexcept { return usage_; }
    void SetUsage(std::int32_t usage) noexcept { usage_ = usage; }
    bool IsDynamic() const noexcept { return dynamic_; }
    std::uint32_t GetGlBufferName() const noexcept { return glName_; }
    std::int64_t ByteSize() const noexcept;
    std::uint32_t UsageHint() const noexcept;

    // A vertex stride of 0 means the element size.
    template <typename T>
    void WriteData(std::int32_t byteOffset, std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount,
                   std::int32_t vertexStride) {
        Write(byteOffset, std::as_bytes(data), ElementSizeCache<std::remove_const_t<T>>::Get(), startIndex,
              elementCount, vertexStride, 0);
    }
    template <typename T>
    void WriteData(std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount) {
        WriteData(0, data, startIndex, elementCount, 0);
    }
    template <typename T>
    void WriteData(std::span<const T> data) {
        WriteData(0, data, 0, Count(data.size()), 0);
    }
    // Checks the arguments, then refuses: vertex buffers cannot be read back here.
    template <typename T>
    void ReadData(std::int32_t byteOffset, std::span<T> data, std::int32_t startIndex, std::int32_t elementCount,
                  std::int32_t vertexStride) {
        Read(byteOffset, std::as_bytes(data), ElementSizeCache<std::remove_const_t<T>>::Get(), startIndex, elementCount,
             vertexStride);
    }
    template <typename T>
    void ReadData(std::span<T> data) {
        ReadData(0, data, 0, Count(data.size()), 0);
    }

    void HandleDeviceReset() override { glName_ = 0; }

protected:
    void Write(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
               std::int32_t startIndex, std::int32_t elementCount, std::int32_t vertexStride,
               std::int32_t writeOption);
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "VertexBufferObject"; }
    static std::int32_t Count(std::size_t size) noexcept {
        return size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(size);
    }

private:
    void CreateGlBufferIfNeeded();
    void Read(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
              std::int32_t startIndex, std::int32_t elementCount, std::int32_t vertexStride) const;

    std::shared_ptr<VertexLayout> layout_;
    bool dynamic_ = false;
    std::int32_t vertexCount_ = 0;
    std::int32_t usage_ = 0;
    std::uint32_t glName_ = 0;
};

// The vertex buffer for contents rewritten often: a stream usage hint and writes that may discard
// the old storage first.
class DynamicVertexBufferObject final : public VertexBufferObject {
public:
    DynamicVertexBufferObject(const std::shared_ptr<GfxDeviceLink>& device, std::shared_ptr<VertexLayout> layout,
                              std::int32_t vertexCount, std::int32_t usage)
        : VertexBufferObject(device, std::move(layout), vertexCount, usage, true) {}

    template <typename T>
    void WriteData(std::int32_t byteOffset, std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount,
                   std::int32_t vertexStride, std::int32_t writeOption) {
        Write(byteOffset, std::as_bytes(data), ElementSizeCache<std::remove_const_t<T>>::Get(), startIndex,
              elementCount, vertexStride, writeOption);
    }
    template <typename T>
    void WriteData(std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount,
                   std::int32_t writeOption) {
        WriteData(0, data, startIndex, elementCount, 0, writeOption);
    }
    using VertexBufferObject::WriteData;

    static bool IsContentLost() noexcept { return false; }

protected:
    const char* TypeName() const noexcept override { return "DynamicVertexBufferObject"; }
};

}  // namespace fw
