/*
 * Mirrors which vertex attribute arrays GL has enabled and which pointers were last sent from
 * caller memory, so that calls that would change nothing can be left out. SetEnabled issues the GL
 * switches itself; for pointers the class only keeps the record: PointersInPlace compares against
 * what RememberPointers stored, until one of the Forget methods drops it.
 */
#include "framework/graphics/ClientArrayAttributes.h"

#include <algorithm>

#include "framework/gl/GlEntryPoints.h"

namespace fw {
namespace {

bool SameElement(const VertexAttributeElement& a, const VertexAttributeElement& b) noexcept {
    return a.Offset == b.Offset && a.Location == b.Location && a.ComponentCount == b.ComponentCount &&
           a.GlType == b.GlType && a.Normalised == b.Normalised;
}

}  // namespace

ClientArrayAttributes& ClientArrayAttributes::Instance() {
    static ClientArrayAttributes record;
    return record;
}

void ClientArrayAttributes::SetEnabled(std::span<const bool> flags) { SetEnabledFrom(flags); }

void ClientArrayAttributes::SetEnabled(std::span<const std::uint8_t> flags) { SetEnabledFrom(flags); }

template <typename Flag>
void ClientArrayAttributes::SetEnabledFrom(std::span<const Flag> flags) {
    std::lock_guard lock(lock_);
    // Arrays with an index past the end of flags keep their state; a shorter span does not switch
    // them off.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const auto found = std::find(enabled_.begin(), enabled_.end(), index);
        // Comparing with Flag{} serves both flag types: any non-zero byte counts as on.
        const bool on = flags[i] != Flag{};
        if (on && found == enabled_.end()) {
            enabled_.push_back(index);
            GlEntryPoints::glEnableVertexAttribArray(static_cast<GLuint>(index));
        } else if (!on && found != enabled_.end()) {
            enabled_.erase(found);
            GlEntryPoints::glDisableVertexAttribArray(static_cast<GLuint>(index));
        }
    }
}

std::vector<std::int32_t> ClientArrayAttributes::Enabled() const {
    std::lock_guard lock(lock_);
    return enabled_;
}

void ClientArrayAttributes::ForgetContext() {
    std::lock_guard lock(lock_);
    enabled_.clear();
    pointersValid_ = false;
}

void ClientArrayAttributes::ForgetPointers() {
    std::lock_guard lock(lock_);
    pointersValid_ = false;
}

bool ClientArrayAttributes::PointersInPlace(const VertexAttributeInfo& info, std::int32_t stride,
                                            const void* base) const {
    std::lock_guard lock(lock_);
    // The base is compared by address, not by contents: GL reads client arrays at draw time, so
    // new data at the same address needs no new pointers. The size check also keeps the loop below
    // within elements_.
    if (!pointersValid_ || base_ != base || stride_ != stride || elements_.size() != info.Elements.size()) {
        return false;
    }
    for (std::size_t i = 0; i < info.Elements.size(); ++i) {
        if (!SameElement(elements_[i], info.Elements[i])) {
            return false;
        }
    }
    return true;
}

void ClientArrayAttributes::RememberPointers(const VertexAttributeInfo& info, std::int32_t stride,
                                             const void* base) {
    std::lock_guard lock(lock_);
    // Copied, so the record does not depend on info staying alive.
    elements_.assign(info.Elements.begin(), info.Elements.end());
    base_ = base;
    stride_ = stride;
    pointersValid_ = true;
}

}  // namespace fw
