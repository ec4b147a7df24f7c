#include "framework/content/ReaderRegistry.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace fw {
namespace {

struct CreatorTable {
    std::mutex lock;
    std::unordered_map<std::string, ReaderRegistry::Creator> creators;
};

CreatorTable& Table() {
    static CreatorTable table;
    return table;
}

}  // namespace

void ReaderRegistry::RegisterCreator(const std::string& typeName, Creator creator) {
    auto& table = Table();
    std::lock_guard lock(table.lock);
    table.creators[typeName] = std::move(creator);
}

std::size_t ReaderRegistry::CreatorCount() {
    auto& table = Table();
    std::lock_guard lock(table.lock);
    return table.creators.size();
}

void ReaderRegistry::ClearCreatorTable() {
    auto& table = Table();
    std::lock_guard lock(table.lock);
    table.creators.clear();
}

}  // namespace fw
