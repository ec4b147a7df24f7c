#pragma once

// The product started as the `stonewake` program starts it (the game's application delegate
// registered, the platform's application main run on a display) in a child process of the
// benchmark, so that each measurement sees a fresh process: its start, its high-water mark, its
// singletons. The benchmark program runs itself again with --product-child=<role>; the child runs
// the game on a headless display whose refreshes a script watches, and writes its findings as
// lines to file descriptor 3, which the parent reads through a pipe. Each child gets its own empty
// private storage folder ($XDG_DATA_HOME) and no sound device.
//
// Differences from the program, both forced by where the benchmark lives: the bundle is the one the
// build generated (not bundle/ beside the executable), and the audio kit is found by its build path.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/host/HostClock.h"
#include "framework/host/KeyboardInput.h"
#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/menus/MenuScreen.h"
#include "game/services/FmodKitApi.h"
#include "game/services/InputBindings.h"
#include "platform/backend/headless/HeadlessDisplayDriver.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/UIBundle.h"

extern char** environ;

namespace benchsupport {

inline constexpr std::string_view ChildFlag = "--product-child=";
// The descriptor a child writes its lines to.
inline constexpr int ChildReportFd = 3;

// The role this process was started for, or empty in the benchmark's own process.
inline std::string ChildRole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(ChildFlag)) {
            return std::string(argument.substr(ChildFlag.size()));
        }
    }
    return {};
}

// A line to the parent (a newline is added).
inline void ReportToParent(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(ChildReportFd, text.data() + written, text.size() - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

// A running child and the end of its pipe.
class ProductChild {
public:
    // Starts this program again for the role, with a fresh storage folder.
    explicit ProductChild(const std::string& role) {
        char pattern[] = "/tmp/stonewake-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no storage folder for the child");
        }
        storage_ = pattern;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for the child");
        }
        readFd_ = fds[0];
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text = *entry;
            if (!text.starts_with("XDG_DATA_HOME=") && !text.starts_with("ALSOFT_DRIVERS=")) {
                environment.emplace_back(text);
            }
        }
        environment.push_back("XDG_DATA_HOME=" + storage_.string());
        environment.push_back("ALSOFT_DRIVERS=null");
        std::vector<char*> envp;
        for (std::string& text : environment) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string flag = std::string(ChildFlag) + role;
        char* argv[] = {program.data(), flag.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], ChildReportFd);
        const int failed = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (failed != 0) {
            ::close(readFd_);
            readFd_ = -1;
            throw std::runtime_error(std::string("the child did not start: ") + std::strerror(failed));
        }
    }

    ProductChild(const ProductChild&) = delete;
    ProductChild& operator=(const ProductChild&) = delete;
    ~ProductChild() { Finish(); }

    // The child's next line; empty when it ended without one.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (readFd_ >= 0) {
            const ssize_t n = ::read(readFd_, &c, 1);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0 || c == '\n') {
                break;
            }
            line.push_back(c);
        }
        return line;
    }

    // Waits for the child's end and removes its storage; answers its exit status (-1 when killed).
    int Finish() {
        if (readFd_ >= 0) {
            ::close(readFd_);
            readFd_ = -1;
        }
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (!storage_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(storage_, ignored);
            storage_.clear();
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    int status_ = -1;
    std::filesystem::path storage_;
};

// A value of a child's line "name=value name=value ..."; fallback when absent.
inline double LineValue(const std::string& line, const std::string& name, double fallback = -1.0) {
    const std::string key = name + "=";
    std::size_t at = 0;
    while ((at = line.find(key, at)) != std::string::npos) {
        if (at == 0 || line[at - 1] == ' ') {
            return std::strtod(line.c_str() + at + key.size(), nullptr);
        }
        at += key.size();
    }
    return fallback;
}

// A headless display that asks the script before every refresh; the script's false ends the run.
class ScriptedDisplay final : public platform::HeadlessDisplayDriver {
public:
    using Script = std::function<bool()>;

    explicit ScriptedDisplay(Script script)
        : HeadlessDisplayDriver(std::make_shared<platform::HeadlessEglBackend>(), -1), script_(std::move(script)) {}

    bool NextRefresh() override { return script_() && HeadlessDisplayDriver::NextRefresh(); }

private:
    Script script_;
};

// The product on a scripted headless display, as the program starts it; answers the exit status.
inline int RunProduct(const ScriptedDisplay::Script& script) {
    platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    game::AppEntry::Register();
    ScriptedDisplay display(script);
    return platform::ApplicationMain::RunOn(display, game::AppEntry::ClassName);
}

// The process's resident high-water mark in bytes (VmHWM), 0 when unreadable.
inline std::int64_t ResidentHighWaterBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
        }
    }
    return 0;
}

// A host clock that moves one fixed step per display refresh, so that every refresh runs exactly one
// update and one draw; it starts where the system clock stands, so the switch makes no jump.
class RefreshStepClock final : public fw::HostClock {
public:
    RefreshStepClock() { StartFromSystemClock(); }
    // Call just before the clock takes the system clock's place.
    void StartFromSystemClock() { now_ = fw::SystemHostClock::Instance().NowTicks(); }
    std::int64_t NowTicks() override { return now_; }
    void SleepMilliseconds(std::int32_t milliseconds) override { now_ += std::int64_t{milliseconds} * 10'000; }
    void Advance() { now_ += fw::GameHost::DefaultTargetElapsedTime; }

private:
    std::int64_t now_ = 0;
};

// Keys of the default bindings.
inline constexpr std::int32_t ConfirmKey = 13;

inline void HoldKeys(std::vector<std::int32_t> keys) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
}

// From launch on fresh storage to the first floor with the keyboard, one refresh at a time: the title
// card passed with confirm, "play" chosen, the intro story hurried with confirm, the floor ready and
// drawn. Step answers true once the floor has been drawn; Failed tells why the script gave up.
class FirstFloorScript {
public:
    static constexpr std::int64_t MaxRefreshes = 60000;

    bool Step() {
        ++refresh_;
        if (refresh_ > MaxRefreshes) {
            failure_ = "the first floor was not reached in " + std::to_string(MaxRefreshes) + " refreshes (stage " +
                       std::to_string(stage_) + ")";
            return false;
        }
        const game::GameRoot* root = game::AppEntry::Game();
        if (root == nullptr) {
            return false;
        }
        game::MenuScreen& title = game::MenuScreen::Instance();
        const bool clear = game::ScreenTransition::Instance().IsClear();
        switch (stage_) {
        case 0:  // the title card waits for a first press
            if (root->Phase() == 4 && clear) {
                HoldKeys({ConfirmKey});
                stage_ = 1;
            }
            break;
        case 1:
            if (game::InputBindings::Instance().GetActiveDevice() != nullptr) {
                HoldKeys({});
                stage_ = 2;
            }
            break;
        case 2:
            if (title.State == game::MenuScreen::StateMainList && clear) {
                stage_ = 3;
                since_ = refresh_;
            }
            break;
        case 3:  // confirm presses (six refreshes down, six up) until "play" leads to the story
            if (title.PendingState == game::MenuScreen::StateStory || root->Phase() == 5) {
                HoldKeys({});
                stage_ = 4;
                since_ = refresh_;
            } else {
                HoldKeys((refresh_ - since_) % 12 < 6 ? std::vector<std::int32_t>{ConfirmKey}
                                                      : std::vector<std::int32_t>{});
            }
            break;
        case 4:  // the story, hurried along
            if (root->Phase() == 5) {
                HoldKeys({});
                stage_ = 5;
            } else {
                HoldKeys((refresh_ - since_) % 12 < 6 ? std::vector<std::int32_t>{ConfirmKey}
                                                      : std::vector<std::int32_t>{});
            }
            break;
        case 5:
            if (game::Floor::Instance().IsReady()) {
                stage_ = 6;
            }
            break;
        case 6:  // the refresh after the floor was published has drawn it
            return true;
        default:
            break;
        }
        return false;
    }

    bool Failed() const noexcept { return !failure_.empty(); }
    const std::string& Failure() const noexcept { return failure_; }

private:
    std::int64_t refresh_ = 0;
    std::int64_t since_ = 0;
    std::int32_t stage_ = 0;
    std::string failure_;
};

// main() of a product benchmark: in a child started for the role, the child's body; otherwise the
// rows that registerRows registers (false: nothing to run, exit status 1), run with the goal reporter.
template <typename Child, typename Register>
int ProductBenchMain(int argc, char** argv, const char* role, Child&& child, Register&& registerRows) {
    if (ChildRole(argc, argv) == role) {
        return child();
    }
    benchmark::Initialize(&argc, argv);
    if (!registerRows()) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
