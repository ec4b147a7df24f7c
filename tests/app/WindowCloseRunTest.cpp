#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/XvfbServer.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    const int result = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? child : -1;
}

// Waits for the child's end for up to the given time; its wait status, or -1 when it still runs.
int WaitFor(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        if (std::chrono::steady_clock::now() > end) {
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
}

// Whether the process has a handler of its own for the signal (SDL's, once its events started).
bool Catches(pid_t child, int signal) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const std::uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (signal - 1)) & 1u) != 0;
        }
    }
    return false;
}

// The executable as a player starts it, in a window of an X server of the test's own. Closing the
// window raises SDL's quit event (as SIGTERM does, which the test sends once SDL has started): the
// game ends in order and the run's status is 0. In the sanitizer build that status also says that
// no leak was reported at exit, the libraries' own ones suppressed by name.
TEST(WindowCloseRun, ClosingTheWindowEndsTheRunWithStatusZero) {
    STONEWAKE_REQUIRE_XVFB();
    const std::string display = testsupport::XvfbServer::Shared().Name();

    const std::string source = STONEWAKE_SOURCE_DIR;
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("stonewake-close-" + std::to_string(::getpid()) + ".log");
    std::vector<std::string> environment = {
        "DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:suppressions=" + source + "/scripts/asan.supp",
        "LSAN_OPTIONS=suppressions=" + source + "/scripts/lsan.supp",
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"};
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        environment.push_back(std::string("HOME=") + home);
    }
    // The game's private store stays in the test's data folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr) {
        environment.push_back(std::string("XDG_DATA_HOME=") + data);
    }
    const pid_t game = Spawn({STONEWAKE_EXECUTABLE}, environment, log.string());
    ASSERT_GT(game, 0);
    bool started = false;
    for (int attempt = 0; attempt < 1500 && !started && WaitFor(game, 0ms) == -1; ++attempt) {
        started = Catches(game, SIGTERM);
        std::this_thread::sleep_for(20ms);
    }
    int status = -1;
    if (started) {
        // Seconds of frames: what the GL driver keeps for the process comes only after a while.
        std::this_thread::sleep_for(5s);
        ::kill(game, SIGTERM);
        status = WaitFor(game, 60s);
    }
    if (status == -1) {
        ::kill(game, SIGKILL);
        WaitFor(game, 10s);
    }
    std::ifstream file(log);
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    ASSERT_TRUE(started) << "the game never started SDL:\n" << output;
    ASSERT_NE(status, -1) << "the game did not end after its window closed:\n" << output;
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status) << ":\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("running headless"), std::string::npos) << output;
}

}  // namespace
