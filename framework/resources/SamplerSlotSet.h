#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/PresetDuplicates.h"
#include "framework/resources/SamplerSettings.h"

namespace fw {

class RenderStateContext;

// The device's sampler settings per texture unit, beside its texture slots. Callers assign
// samplers (presets included: the set binds its own duplicate of a preset instead); before a draw
// the device applies each slot whose sampler is not the one last applied to the slot's texture.
class SamplerSlotSet {
public:
    // Every slot starts with the linear repeating preset.
    SamplerSlotSet(RenderStateContext& device, std::int32_t slotCount, bool vertexStage);
    SamplerSlotSet(const SamplerSlotSet&) = delete;
    SamplerSlotSet& operator=(const SamplerSlotSet&) = delete;

    std::int32_t GetSlotCount() const noexcept { return static_cast<std::int32_t>(assigned_.size()); }
    bool IsVertexStage() const noexcept { return vertexStage_; }

    // What the caller assigned (the shared preset itself when a preset was assigned).
    const std::shared_ptr<SamplerSettings>& Get(std::int32_t index) const;
    // What the slot applies: the assigned object, or this set's duplicate of the assigned preset.
    const std::shared_ptr<SamplerSettings>& GetApplied(std::int32_t index) const;
    // Assigns a sampler. A missing sampler is ArgumentNullError, an index outside the slots
    // IndexOutOfRangeError; a sampler bound to another device keeps its binding error. Every check
    // runs before the slot changes, so a failed assignment leaves the slot as it was.
    void Set(std::int32_t index, const std::shared_ptr<SamplerSettings>& sampler);
    // Every slot back to the linear repeating preset.
    void Clear();

    // For each slot holding both a sampler and a texture in the device's pixel-stage texture slots:
    // when the texture last received another sampler, activates the unit, applies the sampler to the
    // texture's target and records it with the texture.
    void ApplyToGl(RenderStateContext& device);

private:
    std::size_t CheckedIndex(std::int32_t index) const;

    RenderStateContext& device_;
    PresetDuplicates<SamplerSettings> presetCopies_;
    std::vector<std::shared_ptr<SamplerSettings>> assigned_;
    std::vector<std::shared_ptr<SamplerSettings>> applied_;
    bool vertexStage_;
};

}  // namespace fw
