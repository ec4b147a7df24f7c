/*
 * Builds math values and curves from an asset stream, taking their fields through AssetReader in a
 * fixed order. Where a value needs several reads, they go into locals before the constructor call,
 * because C++ does not fix the order in which arguments are evaluated and the stream order must
 * hold. Except in the curve reader, the existing value passed in is ignored.
 */
#include "framework/content/MathValueReaders.h"

#include "framework/content/GeneralTypes.h"

namespace fw {

Matrix4 Matrix4Reader::Read(AssetReader& input, Matrix4) {
    float m[16];
    for (float& value : m) {
        value = input.ReadSingle();
    }
    return Matrix4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}

PlaneValue PlaneValueReader::Read(AssetReader& input, PlaneValue) {
    const Vec3f normal = input.ReadVec3f();
    const float distance = input.ReadSingle();
    return PlaneValue(normal, distance);
}

ProbeRay ProbeRayReader::Read(AssetReader& input, ProbeRay) {
    const Vec3f position = input.ReadVec3f();
    const Vec3f direction = input.ReadVec3f();
    return ProbeRay(position, direction);
}

AxisAlignedBox AxisAlignedBoxReader::Read(AssetReader& input, AxisAlignedBox) {
    const Vec3f min = input.ReadVec3f();
    const Vec3f max = input.ReadVec3f();
    return AxisAlignedBox(min, max);
}

IntPoint2 IntPoint2Reader::Read(AssetReader& input, IntPoint2) {
    const std::int32_t x = input.ReadInt32();
    const std::int32_t y = input.ReadInt32();
    return IntPoint2(x, y);
}

IntRect IntRectReader::Read(AssetReader& input, IntRect) {
    const std::int32_t x = input.ReadInt32();
    const std::int32_t y = input.ReadInt32();
    const std::int32_t width = input.ReadInt32();
    const std::int32_t height = input.ReadInt32();
    return IntRect(x, y, width, height);
}

// A single read supplies the whole constructor argument, so no local is needed to fix the order.
std::shared_ptr<ViewFrustum> ViewFrustumReader::Read(AssetReader& input, std::shared_ptr<ViewFrustum>) {
    return std::make_shared<ViewFrustum>(input.ReadMatrix4());
}

std::shared_ptr<KeyframeCurve> KeyframeCurveReader::Read(AssetReader& input, std::shared_ptr<KeyframeCurve> existing) {
    // Read into a fresh curve first: a stream that ends half-way must not leave half a curve in the
    // caller's object. The keys then merge into the existing curve in stream order.
    const auto preLoop = static_cast<CurveLoopMode>(input.ReadInt32());
    const auto postLoop = static_cast<CurveLoopMode>(input.ReadInt32());
    // A count of zero or less skips the loop, and the curve then receives only the loop modes.
    const std::int32_t count = input.ReadInt32();
    std::vector<std::shared_ptr<CurveKeyframe>> keys;
    for (std::int32_t i = 0; i < count; ++i) {
        const float position = input.ReadSingle();
        const float value = input.ReadSingle();
        const float tangentIn = input.ReadSingle();
        const float tangentOut = input.ReadSingle();
        const auto continuity = static_cast<KeyContinuity>(input.ReadInt32());
        keys.push_back(std::make_shared<CurveKeyframe>(position, value, tangentIn, tangentOut, continuity));
    }
    // The parameter is the reader's own shared_ptr, so moving from it leaves the caller's pointer
    // intact, and the returned curve is the same object the caller holds.
    std::shared_ptr<KeyframeCurve> curve = existing ? std::move(existing) : std::make_shared<KeyframeCurve>();
    // The loop modes replace those of an existing curve, whereas its keys are not cleared before
    // the new ones are added.
    curve->SetPreLoop(preLoop);
    curve->SetPostLoop(postLoop);
    for (auto& key : keys) {
        curve->Keys().Add(std::move(key));
    }
    return curve;
}

// Asks for the general object type, since this reader is tied to no type of its own.
AssetObject ExternalAssetLinkReader::Read(AssetReader& input, const AssetObject&) {
    return input.ReadAssetLinkObject(GeneralTypes::Object());
}

}  // namespace fw
