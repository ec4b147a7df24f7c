#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/content/ResourceAssetManager.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace testsupport {

// Asset files held in memory by name and loaded through a resource-backed content manager.
class MemoryAssetSet {
public:
    MemoryAssetSet() { RegisterTestReaders(); }

    void Add(const std::string& name, std::vector<std::uint8_t> bytes) { files_[name] = std::move(bytes); }
    void Add(const std::string& name, const AssetWriter& writer) { files_[name] = writer.Build(); }
    fw::ResourceAssetManager& Manager() { return manager_; }

    // Writes the file and loads it as T under a fresh name, so that no cached object answers.
    template <typename T>
    T Load(const AssetWriter& writer) {
        const std::string name = "asset" + std::to_string(next_++);
        Add(name, writer);
        return manager_.Load<T>(name);
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
    int next_ = 0;
    fw::ResourceAssetManager manager_{FakeServices(), [this](const std::string& name) -> std::any {
                                          auto found = files_.find(name);
                                          return found == files_.end() ? std::any() : std::any(found->second);
                                      }};
};

}  // namespace testsupport
