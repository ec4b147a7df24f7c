#include "framework/content/AssetManager.h"

#include <algorithm>
#include <mutex>

#include "framework/base/Errors.h"

namespace fw {
namespace {

std::mutex& ManagersLock() {
    static std::mutex lock;
    return lock;
}

std::vector<AssetManager*>& Managers() {
    static std::vector<AssetManager*> managers;
    return managers;
}

}  // namespace

AssetManager::AssetManager(ServiceRegistry* serviceProvider) : serviceProvider_(serviceProvider) {
    if (serviceProvider == nullptr) {
        throw ArgumentNullError("serviceProvider");
    }
    std::lock_guard lock(ManagersLock());
    Managers().push_back(this);
}

AssetManager::~AssetManager() { Unlist(); }

std::size_t AssetManager::LiveManagerCount() {
    std::lock_guard lock(ManagersLock());
    return Managers().size();
}

void AssetManager::DisposeCore(bool disposing) {
    if (disposing) {
        for (auto& asset : disposableAssets_) {
            asset->Dispose();
        }
    }
    disposableAssets_.clear();
    loadedAssets_.clear();
    Unlist();
}

void AssetManager::Unlist() noexcept {
    std::lock_guard lock(ManagersLock());
    std::erase(Managers(), this);
}

}  // namespace fw
