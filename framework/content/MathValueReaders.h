#pragma once

#include <memory>

#include "framework/content/AssetReader.h"
#include "framework/content/TypedReader.h"
#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/KeyframeCurve.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PackedColor.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"
#include "framework/math/ViewFrustum.h"

namespace fw {

// The readers of the math value types: fixed runs of floats and integers in the order given beside
// each reader. Only the curve reader fills an existing object.

class Vec2fReader final : public TypedReader<Vec2f> {
public:
    using TypedReader::Read;
    Vec2f Read(AssetReader& input, Vec2f) override { return input.ReadVec2f(); }
};

class Vec3fReader final : public TypedReader<Vec3f> {
public:
    using TypedReader::Read;
    Vec3f Read(AssetReader& input, Vec3f) override { return input.ReadVec3f(); }
};

class Vec4fReader final : public TypedReader<Vec4f> {
public:
    using TypedReader::Read;
    Vec4f Read(AssetReader& input, Vec4f) override { return input.ReadVec4f(); }
};

// x, y, z, w.
class QuaternionValueReader final : public TypedReader<QuaternionValue> {
public:
    using TypedReader::Read;
    QuaternionValue Read(AssetReader& input, QuaternionValue) override { return input.ReadQuaternion(); }
};

// Sixteen floats, first row first.
class Matrix4Reader final : public TypedReader<Matrix4> {
public:
    using TypedReader::Read;
    Matrix4 Read(AssetReader& input, Matrix4) override;
};

// The normal first, then the distance (the plane keeps them the other way round).
class PlaneValueReader final : public TypedReader<PlaneValue> {
public:
    using TypedReader::Read;
    PlaneValue Read(AssetReader& input, PlaneValue) override;
};

// The position first, then the direction (the ray keeps them the other way round).
class ProbeRayReader final : public TypedReader<ProbeRay> {
public:
    using TypedReader::Read;
    ProbeRay Read(AssetReader& input, ProbeRay) override;
};

// Minimum, then maximum.
class AxisAlignedBoxReader final : public TypedReader<AxisAlignedBox> {
public:
    using TypedReader::Read;
    AxisAlignedBox Read(AssetReader& input, AxisAlignedBox) override;
};

class BoundSphereReader final : public TypedReader<BoundSphere> {
public:
    using TypedReader::Read;
    BoundSphere Read(AssetReader& input, BoundSphere) override { return input.ReadBoundSphere(); }
};

class IntPoint2Reader final : public TypedReader<IntPoint2> {
public:
    using TypedReader::Read;
    IntPoint2 Read(AssetReader& input, IntPoint2) override;
};

// x, y, width, height.
class IntRectReader final : public TypedReader<IntRect> {
public:
    using TypedReader::Read;
    IntRect Read(AssetReader& input, IntRect) override;
};

class PackedColorReader final : public TypedReader<PackedColor> {
public:
    using TypedReader::Read;
    PackedColor Read(AssetReader& input, PackedColor) override { return input.ReadPackedColor(); }
};

// A new frustum from one matrix on every read.
class ViewFrustumReader final : public TypedReader<std::shared_ptr<ViewFrustum>> {
public:
    using TypedReader::Read;
    std::shared_ptr<ViewFrustum> Read(AssetReader& input, std::shared_ptr<ViewFrustum>) override;
};

// The loop codes, a key count and the keys. Keys merge by position into an existing curve's keys;
// codes are kept as read.
class KeyframeCurveReader final : public TypedReader<std::shared_ptr<KeyframeCurve>> {
public:
    using TypedReader::Read;
    std::shared_ptr<KeyframeCurve> Read(AssetReader& input, std::shared_ptr<KeyframeCurve> existing) override;
};

// A link to another asset file: its name, loaded through the content manager. It produces no
// single type, so the registry never answers it for a type; reference elements and members name it
// by reader index.
class ExternalAssetLinkReader final : public TypeReader {
public:
    ExternalAssetLinkReader() : TypeReader(nullptr) {}
    AssetObject Read(AssetReader& input, const AssetObject& existing) override;
};

}  // namespace fw
