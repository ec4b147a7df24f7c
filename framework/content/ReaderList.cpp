/*
 * Maps the reader names stored in asset files to factories. The one shared list fills itself with
 * the built-in readers when first used; after that, Find looks a prepared name up among the plain
 * names and then, if it has type arguments, splits it, checks their number and resolves each to
 * its TypeDescription. Both maps are reached under one lock, but the factory that Find returns is
 * a copy, which the caller runs without that lock.
 */
#include "framework/content/ReaderList.h"

#include "framework/content/BuiltInReaders.h"
#include "framework/content/TypeCatalog.h"

namespace fw {

ReaderList& ReaderList::Instance() {
    static ReaderList instance;
    return instance;
}

// The readers of the framework's own content types join here as they are written.
ReaderList::ReaderList() { BuiltInReaders::AddTo(*this); }

void ReaderList::Add(const std::string& name, Factory factory) {
    std::lock_guard guard(lock_);
    exact_.emplace(name, std::move(factory));
}

void ReaderList::AddGeneric(const std::string& name, std::size_t arity, GenericFactory factory) {
    std::lock_guard guard(lock_);
    generic_.emplace(name, Generic{arity, std::move(factory)});
}

std::optional<std::pair<std::string, std::vector<std::string>>> ReaderList::SplitGenericName(const std::string& name) {
    const std::size_t open = name.find('<');
    if (open == std::string::npos) {
        return std::pair<std::string, std::vector<std::string>>{name, {}};
    }
    if (open == 0 || name.back() != '>') {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    std::string current;
    int depth = 0;
    // The loop stops short of the final '>' checked above. Only a comma at depth 0 separates
    // arguments: in "Name<A,B<C,D>>" the second comma is met at depth 1 and stays in the text,
    // which gives "A" and "B<C,D>".
    for (std::size_t i = open + 1; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            if (--depth < 0) {
                return std::nullopt;
            }
        } else if (c == ',' && depth == 0) {
            if (current.empty()) {
                return std::nullopt;
            }
            arguments.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it must be emptied before the next
            // argument is gathered.
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    if (depth != 0 || current.empty()) {
        return std::nullopt;
    }
    arguments.push_back(std::move(current));
    return std::pair<std::string, std::vector<std::string>>{name.substr(0, open), std::move(arguments)};
}

std::optional<ReaderList::Factory> ReaderList::Find(const std::string& prepared) const {
    std::lock_guard guard(lock_);
    if (auto found = exact_.find(prepared); found != exact_.end()) {
        return found->second;
    }
    auto split = SplitGenericName(prepared);
    // A plain name had its only chance in the exact map and never matches a generic entry.
    if (!split || split->second.empty()) {
        return std::nullopt;
    }
    auto generic = generic_.find(split->first);
    if (generic == generic_.end() || generic->second.arity != split->second.size()) {
        return std::nullopt;
    }
    std::vector<const TypeDescription*> arguments;
    for (const std::string& argument : split->second) {
        const TypeDescription* type = TypeCatalog::Instance().FindByName(argument);
        if (type == nullptr) {
            return std::nullopt;
        }
        arguments.push_back(type);
    }
    GenericFactory factory = generic->second.factory;
    // The closure keeps pointers to the argument descriptions, so these must outlive it.
    return Factory([factory, arguments] { return factory(arguments); });
}

}  // namespace fw
