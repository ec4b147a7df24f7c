#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/base/Disposable.h"

namespace fw {

class ServiceRegistry;

// Loads assets by name below its root directory and keeps them until it is unloaded or disposed.
class AssetManager : public Disposable {
public:
    explicit AssetManager(ServiceRegistry* serviceProvider);
    ~AssetManager() override;

    ServiceRegistry& ServiceProvider() const noexcept { return *serviceProvider_; }
    const std::string& RootDirectory() const noexcept { return rootDirectory_; }
    void SetRootDirectory(std::string rootDirectory) { rootDirectory_ = std::move(rootDirectory); }

    // How many managers are alive and undisposed.
    static std::size_t LiveManagerCount();

protected:
    void DisposeCore(bool disposing) override;

private:
    void Unlist() noexcept;

    ServiceRegistry* serviceProvider_;
    std::string rootDirectory_;
    std::unordered_map<std::string, std::shared_ptr<void>> loadedAssets_;
    std::vector<std::shared_ptr<Disposable>> disposableAssets_;
};

}  // namespace fw
