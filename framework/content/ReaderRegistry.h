#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/content/TypeDescription.h"
#include "framework/content/TypeReader.h"

namespace fw {

class AssetReader;

// Turns an asset file's reader list into reader objects. Built-in readers are shared process-wide:
// each is created and initialised once, by the first file that lists it, and only then offered to
// later files. Readers registered through AddCreator override the built-in ones of the same name
// and are made afresh for every file. One registry instance serves one file and answers ReaderFor
// for the readers that file lists.
class ReaderRegistry {
public:
    using Creator = std::function<std::shared_ptr<TypeReader>()>;

    ReaderRegistry() = default;

    // Reads the reader count and entries; entry k serves reader index k + 1. Holds the registry
    // lock for the whole resolution, initialisation included.
    std::vector<std::shared_ptr<TypeReader>> LoadFileReaders(AssetReader& input);

    // The first listed reader of this file that produces the type, or null.
    TypeReader* ReaderFor(const TypeDescription* type) const;

    // Normalises a reader name as stored in a file (see ReaderList for the naming scheme).
    static std::string PrepareName(const std::string& name);

    // Registers a creator unless one exists for the name already.
    static void AddCreator(const std::string& name, Creator creator);
    static void ClearCreatorTable();
    static std::size_t CreatorCount();

private:
    std::unordered_map<const TypeDescription*, TypeReader*> readersByType_;
};

}  // namespace fw
