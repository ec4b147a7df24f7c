/*
 * Stores one render target's blend values and asks the owning BlendSettings for permission before
 * each write.
 */
#include "framework/resources/RenderTargetBlendSettings.h"

#include "framework/resources/BlendSettings.h"

namespace fw {

// The setters already consult the owner, so it must be mutable and far enough constructed to
// answer CheckMutable. Mask 15 is binary 1111, all four channels on.
RenderTargetBlendSettings::RenderTargetBlendSettings(BlendSettings& owner) : owner_(&owner) {
    SetAlphaEquation(0);
    SetAlphaDestFactor(1);
    SetAlphaSourceFactor(0);
    SetColorEquation(0);
    SetColorDestFactor(1);
    SetColorSourceFactor(0);
    SetWriteMask(15);
}

// Values are written through the clone's setters, so newOwner must still be mutable, while this
// record's own owner may be a preset or bound.
std::unique_ptr<RenderTargetBlendSettings> RenderTargetBlendSettings::CloneFor(BlendSettings& newOwner) const {
    auto clone = std::make_unique<RenderTargetBlendSettings>(newOwner);
    clone->SetAlphaEquation(alphaEquation_);
    clone->SetAlphaDestFactor(alphaDestFactor_);
    clone->SetAlphaSourceFactor(alphaSourceFactor_);
    clone->SetColorEquation(colorEquation_);
    clone->SetColorDestFactor(colorDestFactor_);
    clone->SetColorSourceFactor(colorSourceFactor_);
    clone->SetWriteMask(writeMask_);
    return clone;
}

// The owner is held by plain pointer and must outlive the record. No state is cached here, so a
// change in the owner's status takes effect at the next setter call.
void RenderTargetBlendSettings::CheckOwnerMutable() const { owner_->CheckMutable(); }

void RenderTargetBlendSettings::SetAlphaEquation(std::int32_t code) {
    CheckOwnerMutable();
    alphaEquation_ = code;
}

void RenderTargetBlendSettings::SetAlphaDestFactor(std::int32_t code) {
    CheckOwnerMutable();
    alphaDestFactor_ = code;
}

void RenderTargetBlendSettings::SetAlphaSourceFactor(std::int32_t code) {
    CheckOwnerMutable();
    alphaSourceFactor_ = code;
}

void RenderTargetBlendSettings::SetColorEquation(std::int32_t code) {
    CheckOwnerMutable();
    colorEquation_ = code;
}

void RenderTargetBlendSettings::SetColorDestFactor(std::int32_t code) {
    CheckOwnerMutable();
    colorDestFactor_ = code;
}

void RenderTargetBlendSettings::SetColorSourceFactor(std::int32_t code) {
    CheckOwnerMutable();
    colorSourceFactor_ = code;
}

void RenderTargetBlendSettings::SetWriteMask(std::int32_t mask) {
    CheckOwnerMutable();
    writeMask_ = mask;
}

}  // namespace fw
