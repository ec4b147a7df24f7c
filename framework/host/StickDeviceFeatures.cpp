/*
 * Compares, hashes and prints a device description. Equality and hash leave out DisplayLabel,
 * while the text includes it, so two equal values can print differently.
 */
#include "framework/host/StickDeviceFeatures.h"

#include "framework/host/InputTextHash.h"
#include "framework/host/InputTextParts.h"

namespace fw {

bool StickDeviceFeatures::OperatorEqual(const StickDeviceFeatures& a, const StickDeviceFeatures& b) noexcept {
    return a.Connected == b.Connected && a.DeviceTag == b.DeviceTag && a.IsGamepad == b.IsGamepad &&
           a.AxisCount == b.AxisCount && a.ButtonCount == b.ButtonCount && a.HatCount == b.HatCount;
}

// An empty any or one holding another type gives a null pointer and so compares unequal.
bool StickDeviceFeatures::EqualsObject(const std::any& other) const noexcept {
    const auto* features = std::any_cast<StickDeviceFeatures>(&other);
    return features != nullptr && OperatorEqual(*this, *features);
}

// Equal values have equal tags, so hashing the tag alone agrees with equality. Devices that differ
// only in their counts share a hash.
std::int32_t StickDeviceFeatures::GetHashCode() const noexcept { return InputTextHash(DeviceTag); }

std::string StickDeviceFeatures::ToString() const {
    // value_or lets an absent tag or label be printed without reading an empty optional.
    return "{Connected:" + InputTextParts::Bool(Connected) + InputTextParts::DeviceTagLabel + DeviceTag.value_or("") +
           InputTextParts::DisplayLabelLabel + DisplayLabel.value_or("") +
           " IsGamepad:" + InputTextParts::Bool(IsGamepad) + " AxisCount:" + std::to_string(AxisCount) +
           " ButtonCount:" + std::to_string(ButtonCount) + " HatCount:" + std::to_string(HatCount) +
           InputTextParts::Close;
}

}  // namespace fw
