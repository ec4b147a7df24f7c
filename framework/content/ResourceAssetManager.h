#pragma once

#include <any>
#include <functional>
#include <string>

#include "framework/content/AssetManager.h"

namespace fw {

// A content manager that takes asset bytes from a named-resource source instead of bundle files.
// The source answers an empty any for an unknown name, a std::vector<std::uint8_t> of asset
// bytes, or something else (which is refused).
class ResourceAssetManager : public AssetManager {
public:
    using ResourceSource = std::function<std::any(const std::string& name)>;

    ResourceAssetManager(ServiceRegistry* serviceProvider, ResourceSource resourceSource);

    std::unique_ptr<std::istream> OpenAssetStream(const std::string& assetName) override;

private:
    ResourceSource resourceSource_;
};

}  // namespace fw
