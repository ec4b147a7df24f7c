/*
 * Compares, hashes and prints a gamepad's feature record. Equality covers the labels, the
 * connection, the kind and the flags gathered by Flags, while the hash uses DeviceTag alone.
 * ToString lists the flags again by hand, in the same order as Flags.
 */
#include "framework/host/PadFeatures.h"

#include <tuple>

#include "framework/host/InputTextHash.h"
#include "framework/host/InputTextParts.h"

namespace fw {
namespace {

// Ties references to the flags, without copying them, so that two records compare in one
// expression; the record must outlive the tuple. A flag left out here would be ignored by
// equality, and a new one also needs its own entry in ToString.
auto Flags(const PadFeatures& f) {
    return std::tie(f.HasFaceA, f.HasOptions, f.HasFaceB, f.HasDirectionDown, f.HasDirectionLeft,
                    f.HasDirectionRight, f.HasDirectionUp, f.HasShoulderLeft, f.HasAux6, f.HasShoulderRight,
                    f.HasAux7, f.HasMenu, f.HasFaceX, f.HasFaceY, f.HasAux11, f.HasLeftStickX, f.HasLeftStickY,
                    f.HasRightStickX, f.HasRightStickY, f.HasTriggerLeft, f.HasTriggerRight, f.HasExtraFeature1,
                    f.HasExtraFeature2, f.HasExtraFeature3);
}

}  // namespace

bool PadFeatures::OperatorEqual(const PadFeatures& a, const PadFeatures& b) noexcept {
    // An absent label and an empty one are unequal here, though ToString prints both the same.
    return a.DisplayLabel == b.DisplayLabel && a.DeviceTag == b.DeviceTag && a.Connected == b.Connected &&
           Flags(a) == Flags(b) && a.Kind == b.Kind;
}

bool PadFeatures::EqualsObject(const std::any& other) const noexcept {
    const auto* features = std::any_cast<PadFeatures>(&other);
    return features != nullptr && OperatorEqual(*this, *features);
}

// Equal records have equal tags and so equal hashes. Records that differ in other fields but share
// a tag collide, and equality tells them apart.
std::int32_t PadFeatures::GetHashCode() const noexcept { return InputTextHash(DeviceTag); }

std::string PadFeatures::ToString() const {
    const auto b = InputTextParts::Bool;
    std::string text = "{Connected:" + b(Connected);
    // A missing label or tag prints as empty text after its heading, so the field itself still
    // appears.
    text += InputTextParts::DisplayLabelLabel + DisplayLabel.value_or("");
    text += InputTextParts::DeviceTagLabel + DeviceTag.value_or("");
    text += " HasFaceA:" + b(HasFaceA) + " HasOptions:" + b(HasOptions) + " HasFaceB:" + b(HasFaceB);
    text += " HasDirectionDown:" + b(HasDirectionDown) + " HasDirectionLeft:" + b(HasDirectionLeft);
    text += " HasDirectionRight:" + b(HasDirectionRight) + " HasDirectionUp:" + b(HasDirectionUp);
    text += " HasShoulderLeft:" + b(HasShoulderLeft) + " HasAux6:" + b(HasAux6);
    text += " HasShoulderRight:" + b(HasShoulderRight) + " HasAux7:" + b(HasAux7) + " HasMenu:" + b(HasMenu);
    text += " HasFaceX:" + b(HasFaceX) + " HasFaceY:" + b(HasFaceY) + " HasAux11:" + b(HasAux11);
    text += " HasLeftStickX:" + b(HasLeftStickX) + " HasLeftStickY:" + b(HasLeftStickY);
    text += " HasRightStickX:" + b(HasRightStickX) + " HasRightStickY:" + b(HasRightStickY);
    text += " HasTriggerLeft:" + b(HasTriggerLeft) + " HasTriggerRight:" + b(HasTriggerRight);
    text += " HasExtraFeature1:" + b(HasExtraFeature1) + " HasExtraFeature2:" + b(HasExtraFeature2);
    text += " HasExtraFeature3:" + b(HasExtraFeature3);
    text += " Kind:" + PadKindName(Kind);
    return text + InputTextParts::Close;
}

}  // namespace fw
