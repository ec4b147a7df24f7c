#pragma once

// The seed corpora of the fuzz harnesses, written at build time by the formats' writers (the
// content tools' and the tests'), so that no binary is kept in the tree. Each harness's seeds come
// from one FUZZ_SEEDS block, in any file of this folder:
//
//   FUZZ_SEEDS(WaveLoaderFuzz) { seeds.Add("pcm.wav", testsupport::WaveWriter::Simple(...)); }
//
// and end up as build/fuzz/fuzz/corpus/WaveLoaderFuzz/pcm.wav. A harness without a block starts
// from an empty corpus.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzseeds {

class SeedSet {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes) { seeds_.push_back({std::move(name), std::move(bytes)}); }
    void Add(std::string name, const std::string& text) { Add(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())); }

    struct Seed {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Seed>& Seeds() const noexcept { return seeds_; }

    // A folder for files that writers can only write to disk (media files); empty between makers.
    static std::string ScratchFolder();
    static std::vector<std::uint8_t> ReadFile(const std::string& path);

private:
    std::vector<Seed> seeds_;
};

using SeedMaker = void (*)(SeedSet& seeds);

struct SeedRegistration {
    SeedRegistration(const char* harness, SeedMaker maker);
};

}  // namespace fuzzseeds

#define FUZZ_SEEDS(harness)                                                                    \
    static void harness##Seeds(fuzzseeds::SeedSet& seeds);                                     \
    static const fuzzseeds::SeedRegistration harness##Registration(#harness, &harness##Seeds); \
    static void harness##Seeds(fuzzseeds::SeedSet& seeds)
