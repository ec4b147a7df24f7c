#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "framework/resources/GfxResourceBase.h"
#include "framework/resources/VertexAttributeInfo.h"
#include "framework/resources/VertexElementValue.h"

namespace fw {

class GpuShader;
class LinkedProgram;
class GfxDeviceLink;

// The shared description of one distinct vertex layout: a private copy of the elements, the stride
// and a hash over both.
class VertexLayoutData {
public:
    // IndexOutOfRangeError for an empty element list.
    VertexLayoutData(std::int32_t stride, std::vector<VertexElementValue> elements);

    std::int32_t GetStride() const noexcept { return stride_; }
    std::int32_t GetHash() const noexcept { return hash_; }
    const std::vector<VertexElementValue>& GetElements() const noexcept { return elements_; }

    friend bool operator==(const VertexLayoutData& a, const VertexLayoutData& b) noexcept;

private:
    std::vector<VertexElementValue> elements_;
    std::int32_t hash_;
    std::int32_t stride_;
};

// The bytes of one vertex. Equal layouts share one data object from a process-wide cache, so they
// compare equal by reference. Per linked program the layout keeps the attribute set-up derived from
// it, keyed by the program's own id, so two programs never share a set-up.
class VertexLayout : public GfxResourceBase {
public:
    // ArgumentNullError for an empty element list; the stride is computed from the elements.
    explicit VertexLayout(std::span<const VertexElementValue> elements);
    VertexLayout(std::int32_t stride, std::span<const VertexElementValue> elements);

    // The cached layout for (stride, elements), or a new one added to the cache. IndexOutOfRangeError
    // for an empty element list.
    static std::shared_ptr<VertexLayout> FindOrAddShared(std::int32_t stride,
                                                         std::span<const VertexElementValue> elements);
    // The largest offset + element size (0 for none).
    static std::int32_t ComputeStride(std::span<const VertexElementValue> elements) noexcept;

    std::int32_t GetStride() const noexcept { return data_->GetStride(); }
    std::vector<VertexElementValue> GetElements() const { return data_->GetElements(); }
    const std::vector<VertexElementValue>& GetElementsShared() const noexcept { return data_->GetElements(); }
    std::int32_t GetHash() const noexcept { return data_->GetHash(); }

    bool Equals(const VertexLayout* other) const noexcept { return other != nullptr && other->data_ == data_; }
    static bool AreEqual(const VertexLayout* a, const VertexLayout* b) noexcept {
        return a == b || (a != nullptr && a->Equals(b));
    }
    static bool NotEqual(const VertexLayout* a, const VertexLayout* b) noexcept { return !AreEqual(a, b); }

    // The set-up for the program, built once: elements whose usage the vertex shader lacks are
    // skipped; a format no attribute accepts raises ArgumentError.
    const VertexAttributeInfo& BuildAttributeMap(const GpuShader& shader, const LinkedProgram& program,
                                                 std::int32_t maxAttributes);
    // Points every attribute at base + its offset and has the device enable exactly those arrays.
    void ApplyAttributes(GfxDeviceLink& device, const GpuShader& shader, const LinkedProgram& program,
                         const void* base);

protected:
    const char* TypeName() const noexcept override { return "VertexLayout"; }

private:
    struct SharedKey {};
    VertexLayout(SharedKey, std::shared_ptr<const VertexLayoutData> data);

    std::shared_ptr<const VertexLayoutData> data_;
    std::map<std::uint64_t, VertexAttributeInfo> attributeCache_;
};

}  // namespace fw
