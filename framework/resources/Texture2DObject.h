#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/TextureObject.h"

namespace platform {
class CGImage;
}

namespace fw {

// A caller's array seen as bytes, with the size of one of its elements; transfers count in elements.
struct TransferArray {
    std::byte* Data = nullptr;
    std::int64_t Length = 0;
    std::int32_t ElementSize = 1;

    template <typename T>
    static TransferArray Of(std::span<T> data) noexcept {
        return TransferArray{reinterpret_cast<std::byte*>(const_cast<std::remove_const_t<T>*>(data.data())),
                             static_cast<std::int64_t>(data.size()), ElementSizeCache<std::remove_const_t<T>>::Get()};
    }
};

// The two-dimensional texture: one image with an optional mip chain. The GL texture and the storage
// of every level are made at construction; data moves in and out through WriteData and ReadData,
// whose GL work runs on the main thread (constructions and uploads from other threads wait for it).
class Texture2DObject : public TextureObject {
public:
    // Surface kinds: a plain texture, the texture of a render target, one whose storage is made elsewhere.
    static constexpr std::int32_t KindPlain = 0;
    static constexpr std::int32_t KindRenderTarget = 1;
    static constexpr std::int32_t KindNoStorage = 2;

    // ArgumentNullError without a device; ArgumentOutOfRangeError for a width or height below 1;
    // ArgumentError for an array size above 1 on a driver without texture arrays.
    Texture2DObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t width, std::int32_t height,
                    bool mipmap = false, std::int32_t format = 0, std::int32_t kind = KindPlain, bool shared = false,
                    std::int32_t arraySize = 1);
    ~Texture2DObject() override;

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    std::int32_t ArraySize() const noexcept { return arraySize_; }
    float TexelWidth() const noexcept { return texelWidth_; }
    float TexelHeight() const noexcept { return texelHeight_; }
    void SetTexelWidth(float value) noexcept { texelWidth_ = value; }
    void SetTexelHeight(float value) noexcept { texelHeight_ = value; }
    IntRect Bounds() const noexcept { return IntRect{0, 0, width_, height_}; }

    // ---- writes (counts and offsets in elements of the caller's type)
    // The full form writes the validated rectangle as a sub-image, also without a rectangle.
    template <typename T>
    void WriteData(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect,
                   std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount) {
        WriteBytes(level, arraySlice, rect, true, TransferArray::Of(data), startIndex, elementCount);
    }
    // Without a rectangle the whole level is specified anew.
    template <typename T>
    void WriteData(std::int32_t level, const std::optional<IntRect>& rect, std::span<const T> data,
                   std::int32_t startIndex, std::int32_t elementCount) {
        WriteBytes(level, 0, rect, rect.has_value(), TransferArray::Of(data), startIndex, elementCount);
    }
    template <typename T>
    void WriteData(std::span<const T> data, std::int32_t startIndex, std::int32_t elementCount) {
        WriteBytes(0, 0, std::nullopt, false, TransferArray::Of(data), startIndex, elementCount);
    }
    template <typename T>
    void WriteData(std::span<const T> data) {
        WriteData(data, 0, ClampedCount(data.size()));
    }

    // ---- reads (main thread only); the requested level is read
    template <typename T>
    void ReadData(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect, std::span<T> data,
                  std::int32_t startIndex, std::int32_t elementCount) {
        ReadBytes(level, arraySlice, rect, TransferArray::Of(data), startIndex, elementCount);
    }
    template <typename T>
    void ReadData(std::int32_t level, const std::optional<IntRect>& rect, std::span<T> data, std::int32_t startIndex,
                  std::int32_t elementCount) {
        ReadBytes(level, 0, rect, TransferArray::Of(data), startIndex, elementCount);
    }
    template <typename T>
    void ReadData(std::span<T> data, std::int32_t startIndex, std::int32_t elementCount) {
        ReadBytes(0, 0, std::nullopt, TransferArray::Of(data), startIndex, elementCount);
    }
    template <typename T>
    void ReadData(std::span<T> data) {
        ReadData(data, 0, ClampedCount(data.size()));
    }

    // The checks every transfer runs before any GL work; the rectangle the transfer works on.
    IntRect ValidateTransfer(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect,
                             const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount) const;

    // Level 0 as colours, width x height of them; GeneralError for a format without a conversion.
    std::vector<PackedColor> GetColorData();
    // Level 0's first width x height colours as an image; ArgumentOutOfRangeError for a size below 1
    // and ArgumentError when the texture holds fewer texels than asked for.
    void ExportPng(std::ostream& stream, std::int32_t width, std::int32_t height);
    void ExportJpeg(std::ostream& stream, std::int32_t width, std::int32_t height);

    // ---- import; decoding and colour processing run on the calling thread
    using ColorProcessor = std::function<void(std::span<std::uint8_t>)>;
    // The default processor: every pixel with alpha 0 becomes 0, 0, 0, 0. IndexOutOfRangeError when empty.
    static void ZeroTransparentPixels(std::span<std::uint8_t> rgba);
    // Colour times alpha / 255, truncated. IndexOutOfRangeError when empty.
    static void PremultiplyAlpha(std::span<std::uint8_t> rgba);
    // Decodes an image (rewinding a stream that stands at its end) into a new RGBA texture; any
    // failure is an InvalidOperationError with the cause nested. Images larger than the device's
    // texture size are refused before their pixels are allocated.
    static std::shared_ptr<Texture2DObject> ImportStream(const std::shared_ptr<GfxDeviceLink>& device,
                                                         std::istream& stream,
                                                         const ColorProcessor& processor = ZeroTransparentPixels);
    static std::shared_ptr<Texture2DObject> ImportFile(const std::shared_ptr<GfxDeviceLink>& device,
                                                       const std::string& path,
                                                       const ColorProcessor& processor = ZeroTransparentPixels);
    // The image drawn with premultiplied alpha into a new RGBA texture.
    static std::shared_ptr<Texture2DObject> FromImage(const std::shared_ptr<GfxDeviceLink>& device,
                                                      const std::shared_ptr<platform::CGImage>& image);

    // Creates and binds the GL texture when there is none.
    void CreateGlTextureIfNeeded();
    // Recreates a released GL texture (without storage until the next upload).
    void Reload();
    // Swaps bytes 0 and 2 of the first width x height pixels; IndexOutOfRangeError past the array.
    static void SwapRedBlue(std::int32_t height, std::int32_t width, std::span<std::uint32_t> pixels);

protected:
    const char* TypeName() const noexcept override { return "Texture2DObject"; }

private:
    static std::int32_t ClampedCount(std::size_t size) noexcept {
        return size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(size);
    }
    void CreateStorage(bool mipmap);
    void WriteBytes(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect, bool asRegion,
                    const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount);
    void ReadBytes(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect,
                   const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount);
    void UploadData(std::int32_t level, const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount);
    void UploadRect(std::int32_t level, const IntRect& rect, const TransferArray& data, std::int32_t startIndex,
                    std::int32_t elementCount);
    void ReadBack(std::int32_t level, const IntRect& rect, const TransferArray& data, std::int32_t startIndex,
                  std::int32_t elementCount);
    void Export(std::ostream& stream, std::int32_t width, std::int32_t height, bool png);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t arraySize_ = 1;
    float texelWidth_ = 0.0f;
    float texelHeight_ = 0.0f;
};

}  // namespace fw
