#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace fw {

// The process-wide table of asset-reader creators, keyed by reader type name.
class ReaderRegistry {
public:
    using Creator = std::function<std::shared_ptr<void>()>;

    static void RegisterCreator(const std::string& typeName, Creator creator);
    static std::size_t CreatorCount();
    static void ClearCreatorTable();
};

}  // namespace fw
