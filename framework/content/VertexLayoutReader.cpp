#include "framework/content/VertexLayoutReader.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/gl/GlEnumConversions.h"

namespace fw {

namespace {

// Room reserved before the elements arrive; more grow as they are read, so a hostile count costs
// no more than the bytes that back it.
constexpr std::int32_t kReservedElements = 16;

}  // namespace

std::shared_ptr<VertexLayout> VertexLayoutReader::Read(AssetReader& input, std::shared_ptr<VertexLayout>) {
    const std::int32_t stride = input.ReadInt32();
    const std::int32_t count = input.ReadInt32();
    if (stride < 0 || count < 0) {
        throw ContentLoadError("vertex layout of stride " + std::to_string(stride) + " with " + std::to_string(count) +
                               " elements");
    }
    std::vector<VertexElementValue> elements;
    elements.reserve(static_cast<std::size_t>(std::min(count, kReservedElements)));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t offset = input.ReadInt32();
        const std::int32_t format = input.ReadInt32();
        const std::int32_t usage = input.ReadInt32();
        const std::int32_t usageIndex = input.ReadInt32();
        // Every element must lie inside the vertex: a wider one would have GL fetch past the end
        // of the last vertex in the buffer.
        const std::int32_t size = GlEnumConversions::ElementByteSize(format);
        if (size <= 0 || offset < 0 || static_cast<std::int64_t>(offset) + size > stride) {
            throw ContentLoadError("vertex element " + std::to_string(i) + " (offset " + std::to_string(offset) +
                                   ", format " + std::to_string(format) + ") does not fit a vertex of " +
                                   std::to_string(stride) + " bytes");
        }
        elements.emplace_back(offset, format, usage, usageIndex);
    }
    try {
        return VertexLayout::FindOrAddShared(stride, elements);
    } catch (const ArgumentError&) {
        throw ContentLoadError("vertex layout of " + std::to_string(count) + " elements refused",
                               std::current_exception());
    } catch (const IndexOutOfRangeError&) {
        throw ContentLoadError("vertex layout without elements", std::current_exception());
    }
}

}  // namespace fw
