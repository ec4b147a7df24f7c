#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

// A GL element-array buffer of 16-bit or 32-bit indices, made at construction with its full size
// and filled range by range; its GL work runs on the main thread (other threads wait for it).
// Index buffers cannot be read back on this platform.
class IndexBufferObject : public GfxResourceBase {
public:
    static constexpr std::int32_t SixteenBits = 0;
    static constexpr std::int32_t ThirtyTwoBits = 1;
    static constexpr std::int32_t UsageWriteOnly = 1;
    static constexpr std::int32_t WriteDiscard = 1;

    // ArgumentNullError without a device; ArgumentOutOfRangeError for a negative count or an
    // element size code other than 0 or 1.
    IndexBufferObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t elementSize, std::int32_t indexCount,
                      std::int32_t usage, bool dynamic = false);
    ~IndexBufferObject() override;

    // 0 for 2-byte index types, 1 for 4-byte ones (NotSupportedError on the lowest profile);
    // ArgumentOutOfRangeError for any other size.
    static std::int32_t SizeForType(const GfxDeviceLink& device, std::int32_t typeBytes);
    template <typename T>
    static std::int32_t SizeForType(const GfxDeviceLink& device) {
        return SizeForType(device, ElementSizeCache<T>::Get());
    }

    std::int32_t Usage() const noexcept { return usage_; }
    void SetUsage(std::int32_t usage) noexcept { usage_ = usage; }
    std::int32_t IndexCount() const noexcept { return indexCount_; }
    std::int32_t ElementSize() const noexcept { return elementSize_; }
    bool IsDynamic() const noexcept { return dynamic_; }
    std::uint32_t GetGlBufferName() const noexcept { return glName_; }
    std::int64_t ByteSize() const noexcept;
    std::uint32_t UsageHint() const noexcept;

    template <typename T>
    void WriteData(std::int32_t byteOffset, std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount) {
        Write(byteOffset, Bytes(data), ElementSizeCache<std::remove_const_t<T>>::Get(), startIndex, elementCount, 0);
    }
    template <typename T>
    void WriteData(std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount) {
        WriteData(0, data, startIndex, elementCount);
    }
    template <typename T>
    void WriteData(std::span<const T> data) {
        WriteData(0, data, 0, Count(data.size()));
    }
    // Checks the arguments, then refuses: index buffers cannot be read back here.
    template <typename T>
    void ReadData(std::int32_t byteOffset, std::span<T> data, std::int32_t startIndex, std::int32_t elementCount) {
        Read(byteOffset, data.data() != nullptr || !data.empty(), static_cast<std::int64_t>(data.size()), startIndex,
             elementCount);
    }
    template <typename T>
    void ReadData(std::span<T> data) {
        ReadData(0, data, 0, Count(data.size()));
    }

    void HandleDeviceReset() override { glName_ = 0; }

protected:
    // The write behind every form: offsets and counts are checked against the array and the buffer
    // before the main thread writes.
    void Write(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
               std::int32_t startIndex, std::int32_t elementCount, std::int32_t writeOption);
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "IndexBufferObject"; }

    template <typename T>
    static std::span<const std::byte> Bytes(std::span<const T> data) noexcept {
        return std::as_bytes(data);
    }
    static std::int32_t Count(std::size_t size) noexcept {
        return size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(size);
    }

private:
    void CreateGlBufferIfNeeded();
    void Read(std::int32_t byteOffset, bool hasData, std::int64_t length, std::int32_t startIndex,
              std::int32_t elementCount) const;

    bool dynamic_ = false;
    std::int32_t usage_ = 0;
    std::int32_t indexCount_ = 0;
    std::int32_t elementSize_ = 0;
    std::uint32_t glName_ = 0;
};

// The index buffer for contents rewritten often: a stream usage hint and writes that may discard
// the old storage first.
class DynamicIndexBufferObject final : public IndexBufferObject {
public:
    DynamicIndexBufferObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t elementSize,
                             std::int32_t indexCount, std::int32_t usage)
        : IndexBufferObject(device, elementSize, indexCount, usage, true) {}

    template <typename T>
    void WriteData(std::int32_t byteOffset, std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount,
                   std::int32_t writeOption) {
        Write(byteOffset, Bytes(data), ElementSizeCache<std::remove_const_t<T>>::Get(), startIndex, elementCount,
              writeOption);
    }
    template <typename T>
    void WriteData(std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount,
                   std::int32_t writeOption) {
        WriteData(0, data, startIndex, elementCount, writeOption);
    }
    using IndexBufferObject::WriteData;

    static bool IsContentLost() noexcept { return false; }

protected:
    const char* TypeName() const noexcept override { return "DynamicIndexBufferObject"; }
};

}  // namespace fw
