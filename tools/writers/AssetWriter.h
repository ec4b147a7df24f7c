#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PackedColor.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace testsupport {

// One LZ4 block of the bytes, as liblz4's default compressor makes it.
std::vector<std::uint8_t> CompressLz4Block(std::span<const std::uint8_t> bytes);

// Writes asset files field by field, mirroring the asset reader: the reader list, the shared
// resource count, then the object data (root object first, then each shared resource) that the
// caller writes through the value writers, and finally the container header around the payload.
class AssetWriter {
public:
    enum class Compression { None, Lz4, Lzx };

    struct Container {
        std::uint8_t platform = 'w';
        std::uint8_t version = 5;
        // Flag bits besides the compression bits; they are ignored by readers.
        std::uint8_t extraFlags = 0;
        Compression compression = Compression::None;
        // The header's file size; the real size when absent.
        std::optional<std::int32_t> fileSize;
    };

    // Adds a reader entry and answers its reader index (1-based).
    std::int32_t AddReader(const std::string& name, std::int32_t version = 0);
    void SetSharedCount(std::int32_t count) { sharedCount_ = count; }

    AssetWriter& WriteVarInt(std::int32_t value);
    AssetWriter& WriteString(const std::string& text);
    AssetWriter& WriteByte(std::uint8_t value);
    AssetWriter& WriteBoolean(bool value);
    AssetWriter& WriteInt32(std::int32_t value);
    AssetWriter& WriteSingle(float value);
    AssetWriter& WriteBytes(std::span<const std::uint8_t> bytes);
    AssetWriter& WriteInt16(std::int16_t value);
    AssetWriter& WriteUInt16(std::uint16_t value);
    AssetWriter& WriteUInt32(std::uint32_t value);
    AssetWriter& WriteInt64(std::int64_t value);
    AssetWriter& WriteUInt64(std::uint64_t value);
    AssetWriter& WriteDouble(double value);
    // One character as UTF-8 (1 to 4 bytes).
    AssetWriter& WriteChar(char32_t value);
    // The four words of a decimal: magnitude low, middle, high, then flags (scale in bits 16-23,
    // sign in bit 31).
    AssetWriter& WriteDecimal(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags);
    // Ticks in bits 0-61, the kind code in bits 62-63.
    AssetWriter& WriteDateTime(std::uint64_t ticks, std::uint32_t kindCode);
    AssetWriter& WriteVec2f(const fw::Vec2f& v);
    AssetWriter& WriteVec3f(const fw::Vec3f& v);
    AssetWriter& WriteVec4f(const fw::Vec4f& v);
    AssetWriter& WriteQuaternion(const fw::QuaternionValue& q);
    // Sixteen floats, first row first.
    AssetWriter& WriteMatrix4(const fw::Matrix4& m);
    // The normal first, then the distance.
    AssetWriter& WritePlane(const fw::PlaneValue& plane);
    // The position first, then the direction.
    AssetWriter& WriteRay(const fw::ProbeRay& ray);
    AssetWriter& WriteBox(const fw::AxisAlignedBox& box);
    AssetWriter& WriteSphere(const fw::BoundSphere& sphere);
    AssetWriter& WriteIntPoint2(const fw::IntPoint2& point);
    AssetWriter& WriteIntRect(const fw::IntRect& rect);
    // Bytes red, green, blue, alpha.
    AssetWriter& WritePackedColor(const fw::PackedColor& color);

    struct CurveKey {
        float position = 0;
        float value = 0;
        float tangentIn = 0;
        float tangentOut = 0;
        std::int32_t continuity = 0;
    };
    // Pre-loop and post-loop codes, the key count, then the keys.
    AssetWriter& WriteCurve(std::int32_t preLoop, std::int32_t postLoop, const std::vector<CurveKey>& keys);

    // A 2-D texture's fields: surface format, width, height, the level count, then each level's
    // byte count and bytes (levels as given, largest first).
    AssetWriter& WriteTexture2D(std::int32_t format, std::int32_t width, std::int32_t height,
                                const std::vector<std::vector<std::uint8_t>>& levels);
    // A cube texture's fields: format, face size, level count, then per face its levels.
    AssetWriter& WriteCubeTexture(std::int32_t format, std::int32_t size, std::int32_t levelCount,
                                  const std::vector<std::vector<std::uint8_t>>& faceLevels);
    // A whole asset file holding one 2-D texture as its root object.
    static std::vector<std::uint8_t> BuildTexture2DAsset(std::int32_t format, std::int32_t width, std::int32_t height,
                                                         const std::vector<std::vector<std::uint8_t>>& levels,
                                                         const Container& container);

    // Object data written so far (after the reader list and shared count).
    std::size_t BodySize() const noexcept { return body_.size(); }

    // The decompressed payload: reader list, shared count, object data.
    std::vector<std::uint8_t> Payload() const;
    // The whole file.
    std::vector<std::uint8_t> Build(const Container& container) const;
    std::vector<std::uint8_t> Build() const { return Build(Container{}); }

    // A container around any payload bytes.
    static std::vector<std::uint8_t> Wrap(std::span<const std::uint8_t> payload, const Container& container);
    static void AppendVarInt(std::vector<std::uint8_t>& out, std::int32_t value);
    static void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value);

private:
    struct ReaderEntry {
        std::string name;
        std::int32_t version;
    };
    std::vector<ReaderEntry> readers_;
    std::int32_t sharedCount_ = 0;
    std::vector<std::uint8_t> body_;
};

}  // namespace testsupport
