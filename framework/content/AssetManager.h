#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Disposable.h"
#include "framework/content/AssetObject.h"
#include "framework/content/AssetReader.h"

namespace fw {

class ServiceRegistry;

// Loads assets by name and type from asset files below the bundle root, caches each loaded asset
// by name, keeps every disposable object that loading created and releases them on Unload or
// Dispose. One manager is used by one thread at a time; the reader registry and the live-manager
// list are shared and locked.
//
// Loads may run on a worker thread: graphics work that a reader needs goes through
// RunOnMainThread, which a host connects to its main-thread dispatch (SetMainThreadRunner). Until
// then the work runs on the calling thread.
class AssetManager {
public:
    static constexpr const char* AssetFileExtension = ".asset";
    static constexpr const char* CultureSeparator = ".";
    // How deep assets may link to assets that link to assets: far beyond real content, and well
    // within the stack.
    static constexpr std::size_t MaxLinkDepth = 32;
    static constexpr std::array<std::uint8_t, 21> AcceptedPlatforms = {
        'w', 'x', 'i', 'a', 'd', 'X', 'W', 'n', 'M', 'r', 'P', '5', 'O', 'S', 'G', 'b', 'm', 'p', 'v', 'g', 'l'};

    using MainThreadRunner = std::function<void(const std::function<void()>&)>;

    // The service provider is required (it is how readers find the graphics device); it is not owned.
    explicit AssetManager(ServiceRegistry* serviceProvider);
    AssetManager(ServiceRegistry* serviceProvider, const std::string& rootDirectory);
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;
    // Marks the manager disposed without unloading (nothing virtual runs here) and leaves the
    // live-manager list.
    virtual ~AssetManager();

    void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }

    // Answers the cached object of the name when it is of type T, otherwise reads the file.
    template <typename T>
    T Load(const std::string& assetName) {
        return LoadObject(assetName, TypeCatalog::Instance().ForHandle<T>()).template To<T>();
    }
    // Tries the name with the current culture's full and two-letter names appended first.
    template <typename T>
    T LoadForCulture(const std::string& assetName) {
        return LoadForCultureObject(assetName, TypeCatalog::Instance().ForHandle<T>())
            .template To<T>();
    }
    // Reads the file every time, without the table.
    template <typename T>
    T ReadAssetFile(const std::string& assetName, DisposalCallback disposalCallback = {}) {
        return ReadAssetFileObject(assetName, TypeCatalog::Instance().ForHandle<T>(),
                                   std::move(disposalCallback))
            .template To<T>();
    }
    // Reads the file again into an existing object; the table is not touched.
    template <typename T>
    void RereadAsset(const std::string& assetName, const T& existing) {
        RereadAssetObject(assetName, AssetObject::From<T>(existing));
    }

    // The untyped forms behind the templates; Load and LoadForCulture may be overridden.
    virtual AssetObject LoadObject(const std::string& assetName, const TypeDescription& type);
    virtual AssetObject LoadForCultureObject(const std::string& assetName, const TypeDescription& type);
    AssetObject ReadAssetFileObject(const std::string& assetName, const TypeDescription& type,
                                    DisposalCallback disposalCallback);
    virtual void RereadAssetObject(const std::string& assetName, const AssetObject& existing);

    virtual std::unique_ptr<std::istream> OpenAssetStream(const std::string& assetName);
    // Checks the header read through headerReader and answers an asset reader over the payload.
    std::unique_ptr<AssetReader> CheckAssetHeader(const std::string& assetName, std::istream& stream,
                                                  BinaryReader& headerReader, DisposalCallback disposalCallback);

    virtual const std::map<std::string, AssetObject>& AssetTable() const { return assetTable_; }
    virtual void ReloadAllAssets();
    static void ReloadAllManagers();
    virtual void Unload();
    virtual void ReleaseAsset(const std::string& assetName);
    virtual void ReleaseAssets(const std::vector<std::string>& assetNames);

    void TrackDisposable(const std::shared_ptr<Disposable>& disposable);
    const std::vector<std::shared_ptr<Disposable>>& TrackedDisposables() const noexcept { return disposables_; }

    const std::string& AssetRoot() const noexcept { return assetRoot_; }
    void SetAssetRoot(const std::string& root) { assetRoot_ = root; }
    std::string AssetRootFullPath() const;
    ServiceRegistry* ServiceProvider() const noexcept { return serviceProvider_; }

    void SetMainThreadRunner(MainThreadRunner runner) { mainThreadRunner_ = std::move(runner); }
    void RunOnMainThread(const std::function<void()>& work);

    static void AddManager(AssetManager* manager);
    static void RemoveManager(AssetManager* manager);
    static std::size_t LiveManagerCount();
    static bool IsAcceptedPlatform(std::uint8_t platform) noexcept;

protected:
    virtual void DisposeCore(bool disposing);
    void CheckUsable(const std::string& assetName) const;

private:
    std::string assetRoot_;
    ServiceRegistry* serviceProvider_;
    std::map<std::string, AssetObject> assetTable_;
    std::vector<std::shared_ptr<Disposable>> disposables_;
    // Names whose load is under way, so that assets linking to each other in a circle fail
    // instead of recursing without end.
    std::set<std::string> loading_;
    bool disposed_ = false;
    MainThreadRunner mainThreadRunner_;
};

}  // namespace fw
