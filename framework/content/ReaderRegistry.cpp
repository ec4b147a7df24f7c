/*
 * Resolves the reader list at the head of an asset file into reader objects and remembers which of
 * them handles which type. Creators and finished built-in readers live in one process-wide state
 * behind a lock, while the type table belongs to the single registry. LoadFileReaders works in two
 * passes: it first finds or makes a reader for each entry, then initialises the new ones, so that
 * a reader being initialised can use ReaderFor to find readers listed after it.
 */
#include "framework/content/ReaderRegistry.h"

#include <exception>
#include <map>
#include <mutex>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ReaderList.h"

namespace fw {

namespace {

struct RegistryState {
    std::mutex lock;
    std::map<std::string, ReaderRegistry::Creator> creators;
    // Only readers that finished their initialisation enter the cache.
    std::map<std::string, std::shared_ptr<TypeReader>> cache;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

std::string ReaderRegistry::PrepareName(const std::string& name) {
    std::string prepared;
    prepared.reserve(name.size());
    for (const char c : name) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            prepared.push_back(c);
        }
    }
    return prepared;
}

void ReaderRegistry::AddCreator(const std::string& name, Creator creator) {
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    // The name is kept as given, and LoadFileReaders looks creators up by the unprepared name from
    // the file, so white space counts here.
    state.creators.emplace(name, std::move(creator));
}

void ReaderRegistry::ClearCreatorTable() {
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    state.creators.clear();
}

std::size_t ReaderRegistry::CreatorCount() {
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    return state.creators.size();
}

// Null is never stored as a key, so a null type finds nothing.
TypeReader* ReaderRegistry::ReaderFor(const TypeDescription* type) const {
    auto found = readersByType_.find(type);
    return found == readersByType_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TypeReader>> ReaderRegistry::LoadFileReaders(AssetReader& input) {
    const std::int32_t count = input.ReadVarInt();
    if (count < 0) {
        throw ContentLoadError("negative type reader count " + std::to_string(count));
    }
    std::vector<std::shared_ptr<TypeReader>> readers;
    // Cache key of each entry that this load created and must initialise; empty for creator-made
    // readers (never cached) and for readers that came from the cache.
    struct Pending {
        std::size_t index;
        std::string cacheKey;
    };
    std::vector<Pending> pending;
    std::map<std::string, std::shared_ptr<TypeReader>> createdHere;
    readersByType_.clear();

    RegistryState& state = State();
    // The mutex is not recursive: a creator, factory or Initialize that called AddCreator,
    // ClearCreatorTable or CreatorCount from here would lock it a second time on the same thread.
    std::lock_guard guard(state.lock);
    // The count is untrusted: the list grows as entries arrive rather than being sized up front.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = input.ReadString();
        std::shared_ptr<TypeReader> reader;
        if (auto creator = state.creators.find(name); creator != state.creators.end()) {
            reader = creator->second();
            if (reader == nullptr) {
                throw InvalidOperationError("the creator of type reader " + name + " made no reader");
            }
            // The size before push_back is the index this reader will get. For a creator-made, a
            // cached and a new built-in reader in that order, pending holds the indexes 0 and 2.
            pending.push_back({readers.size(), std::string()});
        } else {
            const std::string prepared = PrepareName(name);
            if (auto cached = state.cache.find(prepared); cached != state.cache.end()) {
                reader = cached->second;
            } else if (auto created = createdHere.find(prepared); created != createdHere.end()) {
                // A built-in reader listed twice in one file is shared by both entries and stays
                // pending once, so it is initialised once.
                reader = created->second;
            } else {
                auto factory = ReaderList::Instance().Find(prepared);
                if (!factory) {
                    throw ContentLoadError("unknown type reader '" + name + "' (normalised as '" + prepared + "')");
                }
                try {
                    reader = (*factory)();
                } catch (...) {
                    // The factory's own exception stays reachable as the nested one.
                    std::throw_with_nested(InvalidOperationError("failed to create type reader " + name));
                }
                if (reader == nullptr) {
                    throw InvalidOperationError("failed to create type reader " + name);
                }
                createdHere.emplace(prepared, reader);
                pending.push_back({readers.size(), prepared});
            }
        }
        if (const TypeDescription* handled = reader->HandledType()) {
            // The table holds plain pointers, so the caller must keep the returned readers for as
            // long as it uses ReaderFor. emplace leaves an earlier entry for the same type in
            // place.
            readersByType_.emplace(handled, reader.get());
        }
        // The value has to be consumed even so, or the next name would be read from the wrong
        // position.
        input.ReadInt32();  // the reader's version: recorded by the tools, not used
        readers.push_back(std::move(reader));
    }
    for (const Pending& entry : pending) {
        readers[entry.index]->Initialize(*this);
        if (!entry.cacheKey.empty()) {
            state.cache.emplace(entry.cacheKey, readers[entry.index]);
        }
    }
    return readers;
}

}  // namespace fw
