#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/content/TypeDescription.h"
#include "framework/content/TypeReader.h"

namespace fw {

// The built-in set of type readers, by canonical reader name.
//
// Reader names (the names stored in an asset file's reader list, written by the content tools):
//   ReaderName    := Identifier [ "<" TypeName { "," TypeName } ">" ]
//   TypeName      := a content type name of the TypeCatalog ("Int32", "String", "Vec2f", ...),
//                    itself possibly generic ("List<Int32>")
// The identifier is the reader's own name without namespace ("Texture2DReader"); a generic reader
// ("ListReader<Int32>") is one reader type per distinct argument list. Names are case-sensitive.
// ReaderRegistry::PrepareName only removes white space, so "ListReader< Int32 >" denotes the same
// reader as "ListReader<Int32>"; everything else must be written canonically.
class ReaderList {
public:
    using Factory = std::function<std::shared_ptr<TypeReader>()>;
    using GenericFactory = std::function<std::shared_ptr<TypeReader>(const std::vector<const TypeDescription*>& arguments)>;

    static ReaderList& Instance();

    ReaderList();
    ReaderList(const ReaderList&) = delete;
    ReaderList& operator=(const ReaderList&) = delete;

    // Adds a reader under its canonical name; a name that is present already keeps its reader.
    void Add(const std::string& name, Factory factory);
    // Adds a generic reader taking `arity` type arguments, resolved through the TypeCatalog.
    void AddGeneric(const std::string& name, std::size_t arity, GenericFactory factory);

    // The factory of the reader that a prepared name denotes, or nothing.
    std::optional<Factory> Find(const std::string& prepared) const;

    // Splits "Name<A,B<C>>" into "Name" and {"A", "B<C>"}; nothing for a malformed name.
    static std::optional<std::pair<std::string, std::vector<std::string>>> SplitGenericName(const std::string& name);

private:
    struct Generic {
        std::size_t arity = 0;
        GenericFactory factory;
    };

    mutable std::mutex lock_;
    std::map<std::string, Factory> exact_;
    std::map<std::string, Generic> generic_;
};

}  // namespace fw
