/*
 * Opens assets from a caller-supplied lookup function: OpenAssetStream asks it for the name,
 * checks that the answer is a byte vector and wraps the bytes in a stream.
 */
#include "framework/content/ResourceAssetManager.h"

#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MemoryInputStream.h"

namespace fw {

ResourceAssetManager::ResourceAssetManager(ServiceRegistry* serviceProvider, ResourceSource resourceSource)
    : AssetManager(serviceProvider), resourceSource_(std::move(resourceSource)) {
    // Tests the member, as the parameter has been moved from.
    if (!resourceSource_) {
        throw ArgumentNullError("resourceSource");
    }
}

std::unique_ptr<std::istream> ResourceAssetManager::OpenAssetStream(const std::string& assetName) {
    const std::any found = resourceSource_(assetName);
    if (!found.has_value()) {
        throw ContentLoadError("no resource named '" + assetName + "'");
    }
    // The pointer form of any_cast yields null for another type instead of throwing.
    const auto* bytes = std::any_cast<std::vector<std::uint8_t>>(&found);
    if (bytes == nullptr) {
        throw ContentLoadError("the resource '" + assetName + "' is not a byte array");
    }
    return std::make_unique<MemoryInputStream>(*bytes);
}

}  // namespace fw
