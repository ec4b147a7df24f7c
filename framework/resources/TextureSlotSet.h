#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class RenderStateContext;
class TextureObject;

// The device's textures per texture unit (slot i is GL unit GL_TEXTURE0 + i), for one shader stage.
// Setting a slot marks it dirty; Apply binds only the dirty slots, so a draw after an unchanged
// frame binds nothing. It also remembers which GL target it bound on each unit, so that moving a
// unit from a 2-D to a cube texture first unbinds the other target.
//
// Every slot has its own dirty flag, however many units the driver offers.
class TextureSlotSet {
public:
    TextureSlotSet(RenderStateContext& device, std::int32_t slotCount, bool vertexStage);
    TextureSlotSet(const TextureSlotSet&) = delete;
    TextureSlotSet& operator=(const TextureSlotSet&) = delete;

    std::int32_t GetSlotCount() const noexcept { return static_cast<std::int32_t>(textures_.size()); }
    bool IsVertexStage() const noexcept { return vertexStage_; }

    // IndexOutOfRangeError outside 0..slot count - 1.
    const std::shared_ptr<TextureObject>& GetTexture(std::int32_t index) const;
    // Stores the texture (or none) and marks the slot dirty when it changes. On the vertex stage of a
    // device without vertex texturing: NotSupportedError, nothing stored.
    void SetTexture(std::int32_t index, std::shared_ptr<TextureObject> texture);
    // Empties every slot and forgets the bound targets, without GL calls; everything is bound anew.
    void Clear();
    void MarkAllDirty();
    bool IsDirty(std::int32_t index) const;

    // Binds the dirty slots on their GL units and counts each bind with the device.
    void Apply(RenderStateContext& device);

private:
    std::size_t CheckedIndex(std::int32_t index) const;
    void MarkDirty(std::size_t index);

    RenderStateContext& device_;
    std::vector<std::shared_ptr<TextureObject>> textures_;
    std::vector<std::uint32_t> boundTargets_;
    std::vector<bool> dirty_;
    std::size_t dirtyCount_ = 0;
    bool vertexStage_;
};

}  // namespace fw
