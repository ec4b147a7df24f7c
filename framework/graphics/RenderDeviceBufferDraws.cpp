// Draws over the bound vertex and index buffers. The attribute set-up is remembered per vertex-buffer
// slot, so repeated draws with the same buffers, offsets and program send no attribute calls.
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/VertexBufferBindingSet.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

// Draws from the bound vertex and index buffers, sending GL only the attribute set-up that differs
// from the last one. The public draws check the device state, and the two indexed ones then share
// SendDrawIndexed. Pending state goes out first, then the attributes, then the draw call, and the
// counters rise last. ApplyVertexBufferAttributes compares each slot with its entry in
// slotRecords_, and forceAttributes_ overrides that comparison after something else has changed
// the pointers.
void RenderDevice::CheckBufferDraw(bool indexed, std::int32_t primitiveCount) const {
    if (!vertexShader_) {
        throw InvalidOperationError("a vertex shader must be set before drawing");
    }
    if (vertexBuffers_->GetCount() == 0) {
        throw InvalidOperationError("a vertex buffer must be bound before drawing");
    }
    if (indexed && !indexBuffer_) {
        throw InvalidOperationError("an index buffer must be bound before an indexed draw");
    }
    if (primitiveCount < 1) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
}

void RenderDevice::DrawIndexed(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                               std::int32_t primitiveCount) {
    CheckBufferDraw(true, primitiveCount);
    // The instance count and base instance are placeholders here, since passing false for
    // instanced selects plain glDrawElements.
    SendDrawIndexed(primitiveType, baseVertex, startIndex, primitiveCount, 1, 0, false);
    ++counters_.Draws;
    counters_.Primitives += primitiveCount;
}

void RenderDevice::DrawNonIndexed(std::int32_t primitiveType, std::int32_t firstVertex, std::int32_t primitiveCount) {
    CheckBufferDraw(false, primitiveCount);
    // Both conversions can throw, so they run before any state is sent to GL.
    const std::int32_t count = VertexCountForPrimitives(primitiveType, primitiveCount);
    const GLenum mode = ToGlPrimitiveMode(primitiveType);
    ApplyPendingState(true);
    ApplyVertexBufferAttributes(0);
    // A negative first vertex is drawn as 0 rather than refused.
    GlEntryPoints::glDrawArrays(mode, firstVertex < 0 ? 0 : firstVertex, count);
    ++counters_.Draws;
    counters_.Primitives += primitiveCount;
}

void RenderDevice::DrawIndexedInstanced(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                                        std::int32_t primitiveCount, std::int32_t baseInstance,
                                        std::int32_t instanceCount) {
    CheckBufferDraw(true, primitiveCount);
    if (!capabilities_.AttribDivisor) {
        throw NotSupportedError("instanced drawing is not supported on this platform");
    }
    SendDrawIndexed(primitiveType, baseVertex, startIndex, primitiveCount, instanceCount, baseInstance, true);
    ++counters_.Draws;
    // The product is formed unsigned because signed overflow would be undefined, so a huge total
    // wraps. 100 primitives in 50 instances add 5000, and the draw itself still counts once.
    counters_.Primitives += static_cast<std::int32_t>(static_cast<std::uint32_t>(primitiveCount) *
                                                      static_cast<std::uint32_t>(instanceCount));
}

void RenderDevice::SendDrawIndexed(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                                   std::int32_t primitiveCount, std::int32_t instanceCount, std::int32_t baseInstance,
                                   bool instanced) {
    ApplyPendingState(true);
    const std::int32_t count = VertexCountForPrimitives(primitiveType, primitiveCount);
    const GLenum mode = ToGlPrimitiveMode(primitiveType);
    // The indices read must lie inside the bound index buffer.
    if (startIndex < 0 || static_cast<std::int64_t>(startIndex) + count > indexBuffer_->IndexCount()) {
        throw ArgumentOutOfRangeError("the draw reads indices past the index buffer");
    }
    const bool shortIndices = indexBuffer_->ElementSize() == IndexBufferObject::SixteenBits;
    const GLenum type = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // With an index buffer bound, GL takes this pointer argument as a byte offset into it. Start
    // index 6 becomes 12 for 16-bit indices and 24 for 32-bit ones.
    const auto offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * (shortIndices ? 2u : 4u));
    // The base vertex is folded into the attribute offsets, so the GL calls below need no
    // base-vertex variant.
    ApplyVertexBufferAttributes(baseVertex);
    if (!instanced) {
        GlEntryPoints::glDrawElements(mode, count, type, offset);
    } else if (baseInstance > 0) {
        // Only a base instance above 0 needs this capability. At 0 or below, the ordinary
        // instanced call is used and the value is not passed on.
        if (!capabilities_.BaseInstanceDraws) {
            throw NotSupportedError("instanced drawing from a base instance is not supported on this platform");
        }
        GlEntryPoints::glDrawElementsInstancedBaseInstance(mode, count, type, offset, instanceCount,
                                                           static_cast<GLuint>(baseInstance));
    } else {
        GlEntryPoints::glDrawElementsInstanced(mode, count, type, offset, instanceCount);
    }
}

// Expects a vertex shader, a current program and a layout on each bound buffer, as all of them are
// dereferenced unchecked. A slot's byte offset is its vertex offset plus baseVertex, times the
// stride: offset 10, base 5 and stride 32 give 480. Changing baseVertex therefore usually changes
// the offset and makes the slot send its pointers again.
void RenderDevice::ApplyVertexBufferAttributes(std::int32_t baseVertex) {
    GpuShader& shader = *vertexShader_;
    const std::int32_t slots = vertexBuffers_->GetCount();
    if (slotRecords_.size() < static_cast<std::size_t>(slots)) {
        slotRecords_.resize(static_cast<std::size_t>(slots));
    }
    bool changed = false;
    for (std::int32_t i = 0; i < slots; ++i) {
        const std::shared_ptr<VertexBufferObject>& buffer = vertexBuffers_->GetBuffer(i);
        const std::int32_t frequency = vertexBuffers_->GetInstanceFrequency(i);
        VertexLayout& layout = *buffer->Layout();
        const VertexAttributeInfo& map = layout.BuildAttributeMap(shader, *lastProgram_, maxVertexAttributes_);
        const std::int32_t stride = layout.GetStride();
        // 32-bit wrapping arithmetic, widened afterwards.
        const auto offset = static_cast<std::int64_t>(static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(vertexBuffers_->GetOffset(i)) + static_cast<std::uint32_t>(baseVertex)) *
            static_cast<std::uint32_t>(stride)));
        SlotRecord& record = slotRecords_[static_cast<std::size_t>(i)];
        // A slot is skipped only if everything that shaped its pointers is unchanged. The
        // slotsSetUp_ test keeps out records of slots beyond those covered by the last rebuild,
        // which may be newly made or stale.
        if (!forceAttributes_ && i < slotsSetUp_ && record.offset == offset && record.layout == buffer->Layout() &&
            record.programId == lastProgram_->GetId() && record.frequency == frequency &&
            record.buffer == buffer->GetGlBufferName()) {
            continue;
        }
        // Done once per call, before the first pointer is replaced, so that clientArrays_ does not
        // go on relying on pointers that are about to be overwritten.
        if (!changed) {
            clientArrays_.ForgetPointers();
        }
        changed = true;
        // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so this bind must come before the loop.
        GlEntryPoints::glBindBuffer(GL_ARRAY_BUFFER, buffer->GetGlBufferName());
        if (!capabilities_.AttribDivisor && frequency > 0) {
            throw NotSupportedError("instance frequencies are not supported on this platform");
        }
        for (const VertexAttributeElement& element : map.Elements) {
            GlEntryPoints::glVertexAttribPointer(
                static_cast<GLuint>(element.Location), element.ComponentCount, element.GlType,
                element.Normalised ? GL_TRUE : GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset + element.Offset)));
            // The divisor is sent even when it is 0, because GL keeps it per attribute location
            // and an earlier instanced draw's value would otherwise remain. 0 advances per vertex,
            // and n advances once every n instances.
            if (capabilities_.AttribDivisor) {
                GlEntryPoints::glVertexAttribDivisor(static_cast<GLuint>(element.Location),
                                                     static_cast<GLuint>(frequency));
            }
        }
        // The record keeps a pointer to the map, not a copy. The map must stay in place for as
        // long as the record is used, since the flag rebuild below reads it even for skipped
        // slots.
        record = SlotRecord{buffer->Layout(), lastProgram_->GetId(), &map, offset, frequency,
                            buffer->GetGlBufferName()};
    }
    forceAttributes_ = false;
    if (changed) {
        // The flags are cleared and rebuilt from all current slots, not just the changed ones. If
        // slot 0 is unchanged with locations 0 and 1 and slot 1 now supplies location 2, all three
        // must end up set.
        attributeFlags_.assign(static_cast<std::size_t>(std::max(maxVertexAttributes_, 0)), 0);
        for (std::int32_t j = 0; j < slots; ++j) {
            const VertexAttributeInfo* map = slotRecords_[static_cast<std::size_t>(j)].map;
            for (const VertexAttributeElement& element : map->Elements) {
                if (element.Location >= 0 && static_cast<std::size_t>(element.Location) < attributeFlags_.size()) {
                    attributeFlags_[static_cast<std::size_t>(element.Location)] = 1;
                }
            }
        }
        slotsSetUp_ = slots;
    }
    // Runs even when no slot changed, passing the flags kept from the last rebuild.
    SetAttributeArrays(std::span<const std::uint8_t>(attributeFlags_));
}

}  // namespace fw
