// Start-up: from the start of a new process to the first drawn frame of the title menu, headless,
// with the game started as the program starts it (see ProductRun.h), measured in wall time by the
// parent from the spawn to the child's word that the title menu was drawn (the child's exit is not
// counted). Against it, alternately in each iteration: reading the files the start-up opened and
// inflating them with the reference libraries (zlib's gunzip for the gzip files, liblz4 for the
// LZ4 payloads of the assets). The list of files is taken once, before the rows, by watching the
// bundle's folders while a first child starts (which also warms the page cache for both sides).
//
// The goal is absolute: under 2 s to the title menu (budget_ms on every row, and a closing line);
// the ratio to the anchor says how much of that is more than the bare reading of the data.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <sys/inotify.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/GunzipAnchor.h"
#include "bench/PairedRatio.h"
#include "bench/ProductRun.h"

namespace {

constexpr double BudgetMs = 2000.0;
constexpr std::int64_t MaxRefreshes = 100000;
constexpr const char* Role = "startup";

// The child: the product until the refresh after the one that drew the title menu first.
int StartupChild() {
    std::int64_t refreshes = 0;
    bool reported = false;
    const int status = benchsupport::RunProduct([&] {
        const game::GameRoot* root = game::AppEntry::Game();
        if (root != nullptr && root->Phase() == 4) {
            benchsupport::ReportToParent("title");
            reported = true;
            return false;
        }
        return ++refreshes < MaxRefreshes;
    });
    if (!reported) {
        benchsupport::ReportToParent("no title menu after " + std::to_string(refreshes) + " refreshes");
    }
    return status;
}

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files a start-up opens under the bundle, watched with inotify while one child starts.
std::vector<std::string> FilesOpenedByStartup(std::string& failure) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) {
        failure = "inotify is not available";
        return {};
    }
    std::map<int, std::string> folders;
    const auto add = [&](const std::string& folder) {
        const int id = inotify_add_watch(watch, folder.c_str(), IN_OPEN);
        if (id >= 0) {
            folders[id] = folder;
        }
    };
    add(STONEWAKE_BUNDLE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STONEWAKE_BUNDLE_DIR)) {
        if (entry.is_directory()) {
            add(entry.path().string());
        }
    }
    std::set<std::string> files;
    {
        benchsupport::ProductChild child(Role);
        const std::string line = child.ReadLine();
        if (line != "title") {
            failure = "the watched start-up did not reach the title menu: " + line;
        }
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && (event->mask & IN_ISDIR) == 0 && folders.contains(event->wd)) {
                    files.insert(folders[event->wd] + "/" + event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        child.Finish();
    }
    ::close(watch);
    return std::vector<std::string>(files.begin(), files.end());
}

struct AnchorTotals {
    std::size_t read = 0;
    std::size_t inflated = 0;
    bool failed = false;
};

std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Every file read whole; a gzip file gunzipped (its size from its trailer), an asset with an LZ4
// payload decoded (its size from its header, the block from byte 14 to the end); others only read.
AnchorTotals ReadAndInflate(const std::vector<std::string>& files, std::vector<std::uint8_t>& out) {
    AnchorTotals totals;
    for (const std::string& file : files) {
        const std::vector<std::uint8_t> bytes = ReadWhole(file);
        totals.read += bytes.size();
        if (bytes.size() > 18 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
            out.resize(LittleEndian32(bytes, bytes.size() - 4));
            const std::size_t produced = benchsupport::Gunzip(bytes, out);
            totals.failed = totals.failed || produced != out.size();
            totals.inflated += produced;
        } else if (bytes.size() > 14 && bytes[0] == 0x58 && bytes[1] == 0x4E && bytes[2] == 0x42 &&
                   (bytes[5] & 0xC0u) == 0x40u) {
            out.resize(LittleEndian32(bytes, 10));
            const int produced = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data() + 14),
                                                     reinterpret_cast<char*>(out.data()),
                                                     static_cast<int>(bytes.size() - 14), static_cast<int>(out.size()));
            totals.failed = totals.failed || produced < 0;
            totals.inflated += produced > 0 ? static_cast<std::size_t>(produced) : 0;
        }
        benchmark::DoNotOptimize(out.data());
    }
    return totals;
}

void BM_StartupToTitleMenu(benchmark::State& state, const std::vector<std::string>* files) {
    benchsupport::PairedTimer timer(benchsupport::ClockKind::Wall);
    std::vector<std::uint8_t> out;
    AnchorTotals totals;
    for (auto _ : state) {
        std::string line;
        std::unique_ptr<benchsupport::ProductChild> child;
        timer.Ours([&] {
            child = std::make_unique<benchsupport::ProductChild>(Role);
            line = child->ReadLine();
        });
        const int status = child->Finish();
        if (line != "title" || status != 0) {
            state.SkipWithError(("the product did not start to its title menu (" + line + ", exit status " +
                                 std::to_string(status) + ")")
                                    .c_str());
            return;
        }
        timer.Anchor([&] { totals = ReadAndInflate(*files, out); });
        if (totals.failed) {
            state.SkipWithError("a start-up file did not inflate with the reference library");
            return;
        }
    }
    // The ratio has no goal of its own: the goal is the budget.
    timer.Report(state, benchsupport::GoalKind::TimeAtMost, 0.0);
    state.counters["budget_ms"] = BudgetMs;
    state.counters["files"] = static_cast<double>(files->size());
    state.counters["read_mib"] = static_cast<double>(totals.read) / (1024.0 * 1024.0);
    state.counters["inflated_mib"] = static_cast<double>(totals.inflated) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    return benchsupport::ProductBenchMain(argc, argv, Role, StartupChild, [&] {
        std::string failure;
        files = FilesOpenedByStartup(failure);
        if (!failure.empty() || files.empty()) {
            std::fprintf(stderr, "start-up benchmark: %s\n",
                         failure.empty() ? "the start-up opened no file" : failure.c_str());
            return false;
        }
        benchmark::RegisterBenchmark("Startup/process-start-to-title-menu-vs-read-and-inflate",
                                     BM_StartupToTitleMenu, &files)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        return true;
    });
}
