/*
 * Tracks which texture belongs on each texture unit of one shader stage and sends only the changes
 * to GL. SetTexture records a change and raises the slot's flag; Apply then walks the flagged
 * slots, unbinds a target that no longer fits, binds the new texture and clears the flag.
 * dirtyCount_ equals the number of raised flags, which lets Apply stop early, so flags and count
 * must change together.
 */
#include "framework/resources/TextureSlotSet.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/RenderStateContext.h"
#include "framework/resources/TextureObject.h"

namespace fw {

TextureSlotSet::TextureSlotSet(RenderStateContext& device, std::int32_t slotCount, bool vertexStage)
    : device_(device), vertexStage_(vertexStage) {
    if (slotCount < 0) {
        throw ArgumentOutOfRangeError("slot count " + std::to_string(slotCount));
    }
    const auto count = static_cast<std::size_t>(slotCount);
    textures_.resize(count);
    boundTargets_.assign(count, 0);
    dirty_.assign(count, false);
    MarkAllDirty();
}

std::size_t TextureSlotSet::CheckedIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= textures_.size()) {
        throw IndexOutOfRangeError("texture slot " + std::to_string(index) + " is outside 0.." +
                                   std::to_string(textures_.size()) + " (exclusive)");
    }
    return static_cast<std::size_t>(index);
}

const std::shared_ptr<TextureObject>& TextureSlotSet::GetTexture(std::int32_t index) const {
    return textures_[CheckedIndex(index)];
}

bool TextureSlotSet::IsDirty(std::int32_t index) const { return dirty_[CheckedIndex(index)]; }

void TextureSlotSet::MarkDirty(std::size_t index) {
    // The test keeps a slot that is marked twice from being counted twice.
    if (!dirty_[index]) {
        dirty_[index] = true;
        ++dirtyCount_;
    }
}

void TextureSlotSet::SetTexture(std::int32_t index, std::shared_ptr<TextureObject> texture) {
    if (vertexStage_ && !device_.GetCapabilities().VertexSampling) {
        throw NotSupportedError("this device cannot sample textures in vertex shaders");
    }
    const std::size_t slot = CheckedIndex(index);
    // Objects are compared by identity, so setting the same texture again causes no bind.
    if (textures_[slot] == texture) {
        return;
    }
    textures_[slot] = std::move(texture);
    MarkDirty(slot);
}

void TextureSlotSet::Clear() {
    for (auto& texture : textures_) {
        texture.reset();
    }
    boundTargets_.assign(boundTargets_.size(), 0);
    MarkAllDirty();
}

void TextureSlotSet::MarkAllDirty() {
    dirty_.assign(dirty_.size(), true);
    dirtyCount_ = dirty_.size();
}

void TextureSlotSet::Apply(RenderStateContext& device) {
    if (vertexStage_ && !device.GetCapabilities().VertexSampling) {
        // The slots stay dirty here; nothing is bound.
        return;
    }
    // With 16 slots and only slot 2 dirty, the count reaches 0 there and the loop ends without
    // looking at slots 3 to 15.
    for (std::size_t i = 0; i < textures_.size() && dirtyCount_ > 0; ++i) {
        if (!dirty_[i]) {
            continue;
        }
        const std::shared_ptr<TextureObject>& texture = textures_[i];
        GlEntryPoints::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        std::uint32_t& boundTarget = boundTargets_[i];
        // A unit holds one binding per target, so binding the new target would leave the old one
        // in place. An emptied slot takes the same path and then binds nothing.
        if (boundTarget != 0 && (texture == nullptr || boundTarget != texture->GetGlTarget())) {
            GlEntryPoints::glBindTexture(boundTarget, 0);
            boundTarget = 0;
        }
        if (texture != nullptr) {
            boundTarget = texture->GetGlTarget();
            // A texture whose GL object was released binds nothing rather than a made-up name.
            const std::int32_t name = texture->GetGlTextureName();
            GlEntryPoints::glBindTexture(boundTarget, name > 0 ? static_cast<GLuint>(name) : 0u);
            device.CountTextureBind();
        }
        dirty_[i] = false;
        --dirtyCount_;
    }
}

}  // namespace fw
