// Writes the seed corpus of every harness that has FUZZ_SEEDS: fuzz_seeds <corpus folder>, one
// folder per harness below it, replaced whole.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/seeds/SeedSet.h"

namespace fuzzseeds {
namespace {

// The map lives inside a function because registrations run during static initialisation, in no
// fixed order across source files; the first one to arrive constructs it. Being sorted, it makes
// the harnesses run in name order.
std::map<std::string, SeedMaker>& Makers() {
    static std::map<std::string, SeedMaker> makers;
    return makers;
}

}  // namespace

// The harness name is the key, so a second block of the same name would replace the first.
SeedRegistration::SeedRegistration(const char* harness, SeedMaker maker) { Makers()[harness] = maker; }

// The process id keeps concurrent runs apart. Each call creates the folder if it is absent, so a
// maker can ask again after main has removed it.
std::string SeedSet::ScratchFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stonewake-fuzz-seeds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> SeedSet::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzseeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    int written = 0;
    for (const auto& [harness, maker] : fuzzseeds::Makers()) {
        fuzzseeds::SeedSet seeds;
        try {
            maker(seeds);
        } catch (const std::exception& error) {
            // Stops before this harness's old folder is touched; harnesses earlier in the order
            // have already been replaced.
            std::fprintf(stderr, "fuzz_seeds: the seeds of %s failed: %s\n", harness.c_str(), error.what());
            return 1;
        }
        // Clears what the maker left, so the next one starts with an empty folder.
        fs::remove_all(fuzzseeds::SeedSet::ScratchFolder());
        const fs::path folder = out / harness;
        // Removing the folder first keeps seeds that were renamed or dropped from lingering in the
        // corpus.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& seed : seeds.Seeds()) {
            // The stream is a temporary, so the file is closed at the end of this statement.
            std::ofstream(folder / seed.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
            ++written;
        }
    }
    std::printf("fuzz_seeds: %d seeds for %zu harnesses in %s\n", written, fuzzseeds::Makers().size(), out.c_str());
    return 0;
}
