/*
 * Shares layout descriptions across the process and turns them into GL attribute pointers. The
 * public constructors and FindOrAddShared build a probe description, look it up under the cache's
 * lock and keep the cached object, which is why Equals can compare pointers. FindOrAddShared also
 * hands out one live VertexLayout per description. For drawing, ApplyAttributes fetches the
 * program's set-up from BuildAttributeMap, issues the pointers and passes the enable flags to the
 * device.
 */
#include "framework/resources/VertexLayout.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"

namespace fw {
namespace {

// Every distinct (stride, elements) pair seen by the process, with the first shared layout over it.
struct LayoutCache {
    // The description is owned and stays for the life of the cache, while the layout is only
    // observed and can die with its last user.
    struct Entry {
        std::shared_ptr<const VertexLayoutData> data;
        std::weak_ptr<VertexLayout> shared;
    };
    std::mutex lock;
    // Keyed by hash; a multimap, because different layouts may share one hash.
    std::multimap<std::int32_t, Entry> entries;

    // The caller must hold the lock. The returned pointer survives later insertions, since map
    // nodes do not move.
    Entry* Find(const VertexLayoutData& probe) {
        const auto [first, last] = entries.equal_range(probe.GetHash());
        for (auto it = first; it != last; ++it) {
            if (*it->second.data == probe) {
                return &it->second;
            }
        }
        return nullptr;
    }
    // Call only after Find has failed, as the multimap would accept a duplicate. The hash is taken
    // first because the move empties the pointer.
    Entry& Add(std::shared_ptr<const VertexLayoutData> data) {
        const std::int32_t hash = data->GetHash();
        return entries.emplace(hash, Entry{std::move(data), {}})->second;
    }
};

// Built on first use, so layouts created during static initialisation find a ready cache.
LayoutCache& Cache() {
    static LayoutCache cache;
    return cache;
}

std::uint32_t Mix(std::uint32_t hash, std::uint32_t next) noexcept { return hash * 397u ^ next; }

}  // namespace

VertexLayoutData::VertexLayoutData(std::int32_t stride, std::vector<VertexElementValue> elements)
    : elements_(std::move(elements)), stride_(stride) {
    if (elements_.empty()) {
        throw IndexOutOfRangeError("a vertex layout needs at least one element");
    }
    // Folds in the elements in order, then their number and the stride, so order and stride both
    // influence the hash.
    auto hash = static_cast<std::uint32_t>(elements_[0].GetHash());
    for (std::size_t i = 1; i < elements_.size(); ++i) {
        hash = Mix(hash, static_cast<std::uint32_t>(elements_[i].GetHash()));
    }
    hash = Mix(hash, static_cast<std::uint32_t>(elements_.size()));
    hash = Mix(hash, static_cast<std::uint32_t>(stride_));
    hash_ = static_cast<std::int32_t>(hash);
}

// Stride and hash reject most mismatches cheaply; the elements are still compared because hashes
// can collide.
bool operator==(const VertexLayoutData& a, const VertexLayoutData& b) noexcept {
    return &a == &b || (a.hash_ == b.hash_ && a.stride_ == b.stride_ && a.elements_ == b.elements_);
}

VertexLayout::VertexLayout(std::span<const VertexElementValue> elements)
    : VertexLayout(ComputeStride(elements), elements) {}

// Makes a separate VertexLayout over the shared description and leaves the entry's shared layout
// unset. The probe is built before locking to keep the lock short, and is dropped if an equal
// description exists.
VertexLayout::VertexLayout(std::int32_t stride, std::span<const VertexElementValue> elements) {
    if (elements.empty()) {
        throw ArgumentNullError("elements");
    }
    auto probe = std::make_shared<const VertexLayoutData>(
        stride, std::vector<VertexElementValue>(elements.begin(), elements.end()));
    LayoutCache& cache = Cache();
    std::lock_guard lock(cache.lock);
    if (LayoutCache::Entry* entry = cache.Find(*probe)) {
        data_ = entry->data;
    } else {
        data_ = cache.Add(std::move(probe)).data;
    }
}

VertexLayout::VertexLayout(SharedKey, std::shared_ptr<const VertexLayoutData> data) : data_(std::move(data)) {}

std::shared_ptr<VertexLayout> VertexLayout::FindOrAddShared(std::int32_t stride,
                                                            std::span<const VertexElementValue> elements) {
    auto probe = std::make_shared<const VertexLayoutData>(
        stride, std::vector<VertexElementValue>(elements.begin(), elements.end()));
    LayoutCache& cache = Cache();
    std::lock_guard lock(cache.lock);
    LayoutCache::Entry* entry = cache.Find(*probe);
    if (entry == nullptr) {
        entry = &cache.Add(std::move(probe));
    }
    // Fails for a new entry and for one whose layout has died; a replacement is then made. Lookup
    // and store happen under one lock, so two threads cannot each create a shared layout.
    if (auto shared = entry->shared.lock()) {
        return shared;
    }
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<VertexLayout> layout(new VertexLayout(SharedKey{}, entry->data));
    entry->shared = layout;
    return layout;
}

// Takes the furthest end, not the sum, so order and overlap do not matter: three floats at 0 and
// four bytes at 12 give max(12, 16) = 16. The 64-bit sum is capped at INT32_MAX.
std::int32_t VertexLayout::ComputeStride(std::span<const VertexElementValue> elements) noexcept {
    std::int64_t stride = 0;
    for (const VertexElementValue& element : elements) {
        stride = std::max(stride,
                          static_cast<std::int64_t>(element.Offset) + GlEnumConversions::ElementByteSize(element.Format));
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(stride, INT32_MAX));
}

// A cached set-up is returned as it is, so maxAttributes counts only on the first call for a
// program. The reference stays valid while the map grows.
const VertexAttributeInfo& VertexLayout::BuildAttributeMap(const GpuShader& shader, const LinkedProgram& program,
                                                           std::int32_t maxAttributes) {
    const auto found = attributeCache_.find(program.GetId());
    if (found != attributeCache_.end()) {
        return found->second;
    }
    // Filled locally and cached only at the end, so an exception midway leaves no partial set-up
    // behind.
    VertexAttributeInfo info;
    info.Enabled.assign(static_cast<std::size_t>(std::max(maxAttributes, 0)), 0);
    for (const VertexElementValue& element : data_->GetElements()) {
        const std::int32_t location = shader.FindAttributeLocation(program.GetProgram(), element.Usage, element.UsageIndex);
        if (location < 0) {
            continue;
        }
        // Guards the write to Enabled below, which is indexed by location.
        if (static_cast<std::size_t>(location) >= info.Enabled.size()) {
            throw ArgumentError("attribute location " + std::to_string(location) + " is beyond the device's " +
                                std::to_string(info.Enabled.size()) + " attributes");
        }
        VertexAttributeElement attribute;
        attribute.Offset = element.Offset;
        attribute.Location = location;
        attribute.GlType = GlEnumConversions::ElementAttribType(element.Format);
        attribute.ComponentCount = GlEnumConversions::ElementComponentCount(element.Format);
        attribute.Normalised = GlEnumConversions::IsElementNormalized(element.Usage, element.Format);
        info.Elements.push_back(attribute);
        info.Enabled[static_cast<std::size_t>(location)] = 1;
    }
    return attributeCache_.emplace(program.GetId(), std::move(info)).first->second;
}

// When an array buffer is bound, GL reads these pointers as offsets into the buffer bound at the
// time of the call, so the caller must bind the right one first.
void VertexLayout::ApplyAttributes(GfxDeviceLink& device, const GpuShader& shader, const LinkedProgram& program,
                                   const void* base) {
    const VertexAttributeInfo& info = BuildAttributeMap(shader, program, device.MaxVertexAttributes());
    const auto origin = reinterpret_cast<std::uintptr_t>(base);
    // Base 64 and element offset 12 give pointer 76; the stride is the same for each attribute.
    for (const VertexAttributeElement& attribute : info.Elements) {
        // Integer arithmetic: with a bound buffer the base is an offset, often null.
        const auto pointer = reinterpret_cast<const void*>(origin + static_cast<std::uintptr_t>(attribute.Offset));
        GlEntryPoints::glVertexAttribPointer(static_cast<GLuint>(attribute.Location), attribute.ComponentCount,
                                             attribute.GlType, attribute.Normalised ? GL_TRUE : GL_FALSE,
                                             GetStride(), pointer);
    }
    // The zeros are passed as well, so the device can tell which arrays this layout does not use.
    device.SetAttributeArrays(std::span<const std::uint8_t>(info.Enabled));
}

}  // namespace fw
