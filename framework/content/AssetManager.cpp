/*
 * Loads named asset files into objects and caches them by name. A load normalises the name, looks
 * in the table, then opens the file, checks its header, puts a decompressing stream over a
 * compressed payload and lets an AssetReader build the root object. Linked assets come back
 * through LoadObject, so the set of names being loaded bounds the depth and stops circles.
 * Disposable objects met on the way collect in one list, which Unload disposes before it clears
 * the table. Live managers also stand in one locked list, through which ReloadAllManagers rereads
 * cached assets into their existing objects.
 */
#include "framework/content/AssetManager.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "framework/base/Errors.h"
#include "framework/base/FileNotFoundError.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/FilePathHelpers.h"
#include "framework/content/Lz4PayloadStream.h"
#include "framework/content/LzxPayloadStream.h"

namespace fw {

namespace {

struct ManagerList {
    // Recursive: a reload under the lock may create or destroy managers of its own.
    std::recursive_mutex lock;
    // Not owning. A manager must leave this list before it is destroyed, or ReloadAllManagers
    // would call through a dangling pointer.
    std::vector<AssetManager*> managers;
};

// Built on first use, so a manager with static lifetime can register from its constructor. The
// list is then complete before that manager is, and so is destroyed after it.
ManagerList& LiveManagers() {
    static ManagerList list;
    return list;
}

// The current culture from the locale environment: "de_DE.UTF-8" gives "de-DE" and "de".
std::vector<std::string> CultureNames() {
    const char* lang = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset and gives way to LANG.
    if (lang == nullptr || *lang == '\0') {
        lang = std::getenv("LANG");
    }
    if (lang == nullptr) {
        return {};
    }
    std::string full(lang);
    // With neither character present, find_first_of answers npos and substr keeps the whole text.
    full = full.substr(0, full.find_first_of(".@"));
    if (full.empty() || full == "C" || full == "POSIX") {
        return {};
    }
    std::replace(full.begin(), full.end(), '_', '-');
    std::vector<std::string> names{full};
    const std::string language = full.substr(0, full.find('-'));
    // Only a two-letter language gets a candidate of its own; a longer one is tried just in its
    // full form.
    if (language.size() == 2) {
        names.push_back(language);
    }
    return names;
}

}  // namespace

AssetManager::AssetManager(ServiceRegistry* serviceProvider) : serviceProvider_(serviceProvider) {
    if (serviceProvider == nullptr) {
        throw ArgumentNullError("serviceProvider");
    }
    // Registered last: when the null check throws, no destructor runs, so an entry made earlier
    // would stay behind.
    AddManager(this);
}

AssetManager::AssetManager(ServiceRegistry* serviceProvider, const std::string& rootDirectory)
    : assetRoot_(rootDirectory), serviceProvider_(serviceProvider) {
    if (serviceProvider == nullptr) {
        throw ArgumentNullError("serviceProvider");
    }
    AddManager(this);
}

// The qualified call bypasses any override, whose derived part is already gone here. Passing false
// skips Unload, so tracked objects lose this manager's reference without having Dispose called.
// After an earlier Dispose both steps find nothing to do.
AssetManager::~AssetManager() {
    AssetManager::DisposeCore(false);
    RemoveManager(this);
}

void AssetManager::Dispose() {
    DisposeCore(true);
    RemoveManager(this);
}

// Runs its work once; later calls return at the flag. The flag is set after Unload, so if Unload
// throws the manager does not count as disposed.
void AssetManager::DisposeCore(bool disposing) {
    if (disposed_) {
        return;
    }
    if (disposing) {
        Unload();
    }
    disposed_ = true;
}

void AssetManager::CheckUsable(const std::string& assetName) const {
    if (assetName.empty()) {
        throw ArgumentNullError("assetName");
    }
    if (disposed_) {
        throw ObjectDisposedError("AssetManager");
    }
}

// Answers from the table when the cached object fits the type. A cached object of another type
// does not end the call: the file is read again and, if it now fits, replaces the entry.
AssetObject AssetManager::LoadObject(const std::string& assetName, const TypeDescription& type) {
    CheckUsable(assetName);
    std::string key = assetName;
    // Both separators give one key, so "ui\logo" and "ui/logo" share a table entry and a loading
    // mark.
    std::replace(key.begin(), key.end(), '\\', '/');
    if (auto found = assetTable_.find(key); found != assetTable_.end() && found->second.IsOf(type)) {
        return found->second;
    }
    // Loads under way are counted before this one is added: with 32 names in the set, the 33rd
    // nested load is refused.
    if (loading_.size() >= MaxLinkDepth) {
        throw ContentLoadError("the asset '" + assetName + "' is linked through more than " + std::to_string(MaxLinkDepth) +
                               " assets");
    }
    if (!loading_.insert(key).second) {
        throw ContentLoadError("the asset '" + assetName + "' links to itself through other assets");
    }
    // Takes the name out again on return or exception, so a failed load can be retried. It is made
    // after the insert succeeded; made earlier, a refused circular load would erase the mark of
    // the outer load still running.
    struct LoadingMark {
        std::set<std::string>& names;
        const std::string& key;
        ~LoadingMark() { names.erase(key); }
    } mark{loading_, key};
    AssetObject result = ReadAssetFileObject(assetName, type, {});
    // Reached only when reading and the type check succeeded, so a failed read leaves an older
    // entry in place.
    assetTable_[key] = result;
    return result;
}

// With the culture "de-DE", the name "menu" is tried as "menu.de-DE", "menu.de" and then "menu".
// Only ContentLoadError moves on to the next candidate; a localised file holding the wrong type
// raises InvalidCastError to the caller.
AssetObject AssetManager::LoadForCultureObject(const std::string& assetName, const TypeDescription& type) {
    for (const std::string& culture : CultureNames()) {
        try {
            return LoadObject(assetName + CultureSeparator + culture, type);
        } catch (const ContentLoadError&) {
            // No localised file, or a broken one: fall through to the next candidate.
        }
    }
    return LoadObject(assetName, type);
}

AssetObject AssetManager::ReadAssetFileObject(const std::string& assetName, const TypeDescription& type,
                                              DisposalCallback disposalCallback) {
    CheckUsable(assetName);
    AssetObject result;
    {
        // Declared in this order so that the asset reader goes first, then the header reader, then
        // the file, on every path out of the block.
        std::unique_ptr<std::istream> stream = OpenAssetStream(assetName);
        BinaryReader headerReader(*stream);
        std::unique_ptr<AssetReader> reader = CheckAssetHeader(assetName, *stream, headerReader, std::move(disposalCallback));
        result = reader->ReadAssetRootObject({});
        result.SetResourceName(assetName);
    }
    // Has to come before the type check, because IsOf accepts an empty object for every type.
    if (result.IsEmpty()) {
        throw ContentLoadError("the asset '" + assetName + "' holds no object");
    }
    if (!result.IsOf(type)) {
        throw InvalidCastError("the asset '" + assetName + "' holds a " + result.Type()->name + ", not a " + type.name);
    }
    return result;
}

// Hands the existing object to the root reader and drops the result, so the table and other
// holders keep the pointer they have. With no callback given, disposables met here go to this
// manager's list.
void AssetManager::RereadAssetObject(const std::string& assetName, const AssetObject& existing) {
    CheckUsable(assetName);
    std::unique_ptr<std::istream> stream = OpenAssetStream(assetName);
    BinaryReader headerReader(*stream);
    std::unique_ptr<AssetReader> reader = CheckAssetHeader(assetName, *stream, headerReader, {});
    reader->ReadAssetRootObject(existing);
}

// Every standard exception from opening becomes a ContentLoadError with its cause nested.
// LoadForCultureObject depends on that to pass over a missing localised file. The general handler
// must stay last, since the first match wins.
std::unique_ptr<std::istream> AssetManager::OpenAssetStream(const std::string& assetName) {
    const std::string path = FilePathHelpers::JoinPath(assetRoot_, assetName) + AssetFileExtension;
    try {
        return BundleStreamOpener::OpenBundleFile(path);
    } catch (const FileNotFoundError&) {
        throw ContentLoadError("asset file not found: " + path, std::current_exception());
    } catch (const ArgumentError&) {
        throw ContentLoadError("invalid asset file name: " + path, std::current_exception());
    } catch (const std::exception&) {
        throw ContentLoadError("asset file could not be opened: " + path, std::current_exception());
    }
}

// Leaves the payload stream at the first byte after the header, or over the decompressed data. The
// stream must outlive the answered reader, which refers to it directly or through the
// decompressor.
std::unique_ptr<AssetReader> AssetManager::CheckAssetHeader(const std::string& assetName, std::istream& stream,
                                                            BinaryReader& headerReader,
                                                            DisposalCallback disposalCallback) {
    const std::uint8_t b0 = headerReader.ReadByte();
    const std::uint8_t b1 = headerReader.ReadByte();
    const std::uint8_t b2 = headerReader.ReadByte();
    const std::uint8_t platformByte = headerReader.ReadByte();
    if (b0 != 0x58 || b1 != 0x4E || b2 != 0x42 || !IsAcceptedPlatform(platformByte)) {
        throw ContentLoadError("not an asset file, or an asset file for an unknown platform");
    }
    const std::uint8_t version = headerReader.ReadByte();
    const std::uint8_t flags = headerReader.ReadByte();
    // Masking the lowest bit accepts versions 4 and 5.
    if ((version & 0xFEu) != 4) {
        throw ContentLoadError("unsupported asset file version");
    }
    // Read for every file, since the bytes after it can be reached only by passing it.
    const std::int32_t fileSize = headerReader.ReadInt32();  // only LZX framing needs it
    std::unique_ptr<std::istream> ownedPayload;
    std::istream* payload = &stream;
    // Either bit means compressed, and then a second size follows the first. If both are set, 0x80
    // decides and LZX is used.
    if ((flags & 0xC0u) != 0) {
        const std::int32_t payloadSize = headerReader.ReadInt32();
        if ((flags & 0x80u) != 0) {
            // The header takes 14 bytes here: four single bytes, version, flags and two 4-byte
            // sizes. A file size of 1014 leaves 1000 bytes of LZX data.
            ownedPayload = std::make_unique<LzxPayloadStream>(stream, payloadSize, static_cast<std::int64_t>(fileSize) - 14);
        } else {
            ownedPayload = std::make_unique<Lz4PayloadStream>(stream, INT64_MAX);
        }
        payload = ownedPayload.get();
    }
    // Moving the owner does not move the stream it owns, so the payload reference stays good
    // inside the reader.
    return std::make_unique<AssetReader>(*this, *payload, std::move(ownedPayload), assetName, version,
                                         std::move(disposalCallback));
}

void AssetManager::ReloadAllAssets() {
    // A copy: rereading may load linked assets into the table.
    const std::map<std::string, AssetObject> entries = AssetTable();
    for (const auto& [name, object] : entries) {
        RereadAssetObject(name, object);
    }
}

// Goes from the newest manager to the oldest over a copy, as a reload may change the list. Each
// pointer is looked up in the live list before use, because an earlier reload may have destroyed
// that manager. Other threads creating or destroying managers wait until all reloads are done.
void AssetManager::ReloadAllManagers() {
    ManagerList& list = LiveManagers();
    std::lock_guard guard(list.lock);
    const std::vector<AssetManager*> managers = list.managers;
    for (auto it = managers.rbegin(); it != managers.rend(); ++it) {
        if (std::find(list.managers.begin(), list.managers.end(), *it) != list.managers.end()) {
            (*it)->ReloadAllAssets();
        }
    }
}

void AssetManager::Unload() {
    // Disposing may release further assets; work on a snapshot.
    const std::vector<std::shared_ptr<Disposable>> tracked = std::move(disposables_);
    // The member list is empty before the first Dispose, so anything tracked during the loop joins
    // a new list and does not disturb the iteration.
    disposables_.clear();
    for (const auto& disposable : tracked) {
        if (disposable != nullptr) {
            disposable->Dispose();
        }
    }
    assetTable_.clear();
}

// Disposes the named asset alone; other objects created while loading it stay tracked until
// Unload. An unknown name is ignored.
void AssetManager::ReleaseAsset(const std::string& assetName) {
    CheckUsable(assetName);
    auto found = assetTable_.find(assetName);
    if (found == assetTable_.end()) {
        return;
    }
    if (std::shared_ptr<Disposable> disposable = found->second.AsDisposable()) {
        disposable->Dispose();
        // Dropped from the list too, or Unload would dispose it a second time.
        disposables_.erase(std::remove(disposables_.begin(), disposables_.end(), disposable), disposables_.end());
    }
    assetTable_.erase(assetName);
}

// Checked up front so that a disposed manager refuses even an empty list. An empty name throws
// midway, with the names before it already released.
void AssetManager::ReleaseAssets(const std::vector<std::string>& assetNames) {
    if (disposed_) {
        throw ObjectDisposedError("AssetManager");
    }
    for (std::size_t i = 0; i < assetNames.size(); ++i) {
        ReleaseAsset(assetNames[i]);
    }
}

// Compares by pointer, so an object met again, for instance on a reread, is listed and disposed
// once.
void AssetManager::TrackDisposable(const std::shared_ptr<Disposable>& disposable) {
    if (std::find(disposables_.begin(), disposables_.end(), disposable) == disposables_.end()) {
        disposables_.push_back(disposable);
    }
}

std::string AssetManager::AssetRootFullPath() const {
    return FilePathHelpers::JoinPath(BundleStreamOpener::RootPath(), assetRoot_);
}

// Empty work is refused here, before it could reach a runner that might call it later on another
// thread.
void AssetManager::RunOnMainThread(const std::function<void()>& work) {
    if (!work) {
        throw ArgumentNullError("work");
    }
    if (mainThreadRunner_) {
        mainThreadRunner_(work);
    } else {
        work();
    }
}

// Adding a manager twice keeps one entry, so it is reloaded once per pass.
void AssetManager::AddManager(AssetManager* manager) {
    ManagerList& list = LiveManagers();
    std::lock_guard guard(list.lock);
    if (std::find(list.managers.begin(), list.managers.end(), manager) == list.managers.end()) {
        list.managers.push_back(manager);
    }
}

void AssetManager::RemoveManager(AssetManager* manager) {
    ManagerList& list = LiveManagers();
    std::lock_guard guard(list.lock);
    list.managers.erase(std::remove(list.managers.begin(), list.managers.end(), manager), list.managers.end());
}

std::size_t AssetManager::LiveManagerCount() {
    ManagerList& list = LiveManagers();
    std::lock_guard guard(list.lock);
    return list.managers.size();
}

bool AssetManager::IsAcceptedPlatform(std::uint8_t platform) noexcept {
    return std::find(AcceptedPlatforms.begin(), AcceptedPlatforms.end(), platform) != AcceptedPlatforms.end();
}

}  // namespace fw
