#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/BoundSphere.h"
#include "framework/math/Matrix4.h"
#include "tools/writers/AssetWriter.h"

namespace testsupport {

// Writes a model's stored form through an AssetWriter, field by field as the model reader reads it:
// bones, their hierarchy, meshes and parts (each part naming its vertex buffer, index buffer and
// effect among the file's shared resources), the root bone and the tag. Bone references are one
// byte below 255 bones and four bytes from 255 on, stored as index + 1 (0 for none).
struct ModelSource {
    struct Bone {
        std::string name;
        fw::Matrix4 transform = fw::Matrix4::Identity();
        std::int32_t parent = -1;
        std::vector<std::int32_t> children;
    };
    struct Part {
        std::int32_t baseVertex = 0;
        std::int32_t vertexCount = 0;
        std::int32_t firstIndex = 0;
        std::int32_t triangleCount = 0;
        // 1-based indices into the file's shared resources (0 for none).
        std::int32_t vertexBuffer = 0;
        std::int32_t indexBuffer = 0;
        std::int32_t effect = 0;
    };
    struct Mesh {
        std::string name;
        std::int32_t bone = 0;
        fw::BoundSphere bounds;
        std::vector<Part> parts;
    };
    std::vector<Bone> bones;
    std::vector<Mesh> meshes;
    std::int32_t root = 0;
};

class ModelAssetWriter {
public:
    // The model's fields, after its reader index; texts go through textReader, tags are absent.
    static void WriteModel(AssetWriter& writer, std::int32_t textReader, const ModelSource& model);
    static void WriteBoneReference(AssetWriter& writer, std::size_t boneCount, std::int32_t index);
};

}  // namespace testsupport
