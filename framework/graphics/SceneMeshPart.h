#pragma once

#include <any>
#include <cstdint>
#include <memory>

namespace fw {

class IndexBufferObject;
class SceneMesh;
class ShaderEffect;
class VertexBufferObject;

// A piece of a mesh drawn with one effect: a range of indices into an index buffer over a vertex
// buffer. Made empty and filled through the setters.
class SceneMeshPart {
public:
    SceneMeshPart() = default;
    SceneMeshPart(const SceneMeshPart&) = delete;
    SceneMeshPart& operator=(const SceneMeshPart&) = delete;

    const std::shared_ptr<ShaderEffect>& GetEffect() const noexcept { return effect_; }
    // Sets the effect and keeps the parent mesh's effect collection holding each effect its parts
    // use exactly once: the old effect leaves it when no other part of the mesh uses it, the new one
    // joins it unless already there. The same effect again changes nothing.
    void ReplaceEffect(std::shared_ptr<ShaderEffect> value);

    const std::shared_ptr<IndexBufferObject>& GetIndexBuffer() const noexcept { return indexBuffer_; }
    void SetIndexBuffer(std::shared_ptr<IndexBufferObject> buffer) noexcept { indexBuffer_ = std::move(buffer); }
    const std::shared_ptr<VertexBufferObject>& GetVertexBuffer() const noexcept { return vertexBuffer_; }
    void AssignVertexBuffer(std::shared_ptr<VertexBufferObject> buffer) noexcept { vertexBuffer_ = std::move(buffer); }
    const std::any& GetTag() const noexcept { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }
    // The mesh made over this part; none before that and once the mesh is gone.
    SceneMesh* GetParentMesh() const noexcept { return parentMesh_; }

    std::int32_t GetVertexCount() const noexcept { return vertexCount_; }
    void SetVertexCount(std::int32_t count) noexcept { vertexCount_ = count; }
    // Parts of no triangles are passed over when drawing.
    std::int32_t GetTriangleCount() const noexcept { return triangleCount_; }
    void SetTriangleCount(std::int32_t count) noexcept { triangleCount_ = count; }
    std::int32_t GetFirstIndex() const noexcept { return firstIndex_; }
    void SetFirstIndex(std::int32_t index) noexcept { firstIndex_ = index; }
    std::int32_t GetBaseVertex() const noexcept { return baseVertex_; }
    void SetBaseVertex(std::int32_t vertex) noexcept { baseVertex_ = vertex; }

    // Kept for the content files that carry them; nothing in the framework reads them.
    std::int32_t GetSpareA() const noexcept { return spareA_; }
    void SetSpareA(std::int32_t value) noexcept { spareA_ = value; }
    std::int32_t GetSpareB() const noexcept { return spareB_; }
    void SetSpareB(std::int32_t value) noexcept { spareB_ = value; }
    std::int32_t GetSpareC() const noexcept { return spareC_; }
    void SetSpareC(std::int32_t value) noexcept { spareC_ = value; }

private:
    // Only a mesh links its parts to itself, and unlinks them before it goes, so the link never
    // dangles.
    friend class SceneMesh;

    std::shared_ptr<ShaderEffect> effect_;
    std::shared_ptr<IndexBufferObject> indexBuffer_;
    std::any tag_;
    std::shared_ptr<VertexBufferObject> vertexBuffer_;
    SceneMesh* parentMesh_ = nullptr;
    std::int32_t vertexCount_ = 0;
    std::int32_t triangleCount_ = 0;
    std::int32_t firstIndex_ = 0;
    std::int32_t baseVertex_ = 0;
    std::int32_t spareA_ = 0;
    std::int32_t spareB_ = 0;
    std::int32_t spareC_ = 0;
};

}  // namespace fw
