/*
 * Runs an Xvfb child process for the tests and points DISPLAY at it. Shared holds the server in a
 * function static, whose constructor calls Start and whose destructor calls Stop at exit. Start
 * spawns the child, reads the display number from a pipe and only then sets DISPLAY. Problems are
 * kept as text in failure_ instead of being thrown, so that callers can choose between skipping
 * and failing.
 */
#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* XvfbPath = "/usr/bin/Xvfb";
// A loaded machine builds and tests in parallel; a server start has been seen to take seconds.
constexpr std::chrono::seconds StartTimeout{20};

// Keeps only the last 800 bytes, so a 1000-byte log is returned from byte 200 on. A log that
// cannot be opened gives empty text.
std::string ReadLog(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string log = text.str();
    constexpr std::size_t Tail = 800;
    return log.size() > Tail ? log.substr(log.size() - Tail) : log;
}

}  // namespace

XvfbServer& XvfbServer::Shared() { return Shared(ScreenWidth, ScreenHeight); }

XvfbServer& XvfbServer::Shared(int screenWidth, int screenHeight) {
    static XvfbServer server(screenWidth, screenHeight);
    return server;
}

XvfbServer::XvfbServer(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) { Start(); }

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Start() {
    if (!std::filesystem::exists(XvfbPath)) {
        failure_ = std::string(XvfbPath) + " is not installed";
        return;
    }
    installed_ = true;
    // The server inherits the write end and reports on it; the read end is marked close-on-exec so
    // that it stays with this process.
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) {
        failure_ = "no pipe for the server's ready report";
        return;
    }
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    // The process id keeps the logs of test processes running side by side apart.
    logPath_ = (std::filesystem::temp_directory_path() / ("stonewake-xvfb-" + std::to_string(::getpid()) + ".log"))
                   .string();
    const std::string readyFd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    std::vector<std::string> arguments = {"Xvfb",      "-displayfd", readyFd, "-screen", "0",
                                          screen,      "-nolisten",  "tcp",   "-noreset"};
    // These pointers lead into the strings of arguments, which must not change before the spawn;
    // the closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // The error number is the return value, not errno. The parent closes its own write end right
    // afterwards: while that stayed open, a dead server would never show as end of file.
    const int spawned = posix_spawn(&child, XvfbPath, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        failure_ = "Xvfb could not be started (error " + std::to_string(spawned) + ")";
        return;
    }
    pid_ = child;
    // The server writes its display number once it accepts clients; end of file means it died.
    std::string number;
    // One deadline covers the whole report; the time left is worked out anew on each pass, so
    // interruptions and single bytes do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    bool complete = false;
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd waiting{ready[0], POLLIN, 0};
        const int polled = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        char c = 0;
        const ssize_t got = ::read(ready[0], &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        // The newline ends the report: "99\n" leaves number as "99" and the name becomes ":99". A
        // newline with no digits before it counts as a failure.
        if (c == '\n') {
            complete = !number.empty();
            break;
        }
        number.push_back(c);
    }
    ::close(ready[0]);
    if (!complete) {
        // The log must be read before Stop, which deletes it.
        failure_ = "Xvfb did not report a display within " + std::to_string(StartTimeout.count()) + " s: " +
                   ReadLog(logPath_);
        Stop();
        return;
    }
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
}

// May be called again, or after a Start that never spawned: pid_ goes back to 0 once the child is
// reaped, and DISPLAY is cleared only if a name was set.
void XvfbServer::Stop() noexcept {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        if (!name_.empty()) {
            ::unsetenv("DISPLAY");
        }
    }
    if (!logPath_.empty()) {
        // The error_code overload reports a failed removal without throwing, which this noexcept
        // method needs.
        std::error_code ignored;
        std::filesystem::remove(logPath_, ignored);
    }
}

}  // namespace testsupport
