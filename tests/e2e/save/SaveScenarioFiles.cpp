/*
 * Carries facts between two processes as a line of text in the store, and counts file writes by
 * draining a non-blocking inotify descriptor. Events queue from the watch's construction on, so it
 * must exist before the first write that should count; Count adds what is new to a running total.
 */
#include "tests/e2e/save/SaveScenarioFiles.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace game::savedrun {

void WriteSavedRunNote(const platform::PrivateStore& store, const SavedRunNote& note) {
    const std::string text = std::to_string(note.RoomX) + " " + std::to_string(note.RoomY) + " " +
                             std::to_string(note.MusicVolume) + "\n";
    store.Write(SavedRunFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<SavedRunNote> ReadSavedRunNote(const platform::PrivateStore& store) {
    const auto bytes = store.Read(SavedRunFileName);
    if (!bytes) {
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    SavedRunNote note;
    // A note of room 3,4 and volume 9 reads "3 4 9"; with only "3 4" the last extraction fails and
    // no partial note gets out.
    if (!(in >> note.RoomX >> note.RoomY >> note.MusicVolume)) {
        return std::nullopt;
    }
    return note;
}

StoreWriteWatch::StoreWriteWatch(const platform::PrivateStore& store, std::string name) : name_(std::move(name)) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error(std::string("inotify_init1: ") + std::strerror(errno));
    }
    // The folder is watched because a rename puts a new inode under the name, which a watch on the
    // old file would not follow.
    if (::inotify_add_watch(fd_, store.Root().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        // Saved first, since close may change errno; the destructor does not run when a
        // constructor throws, so the descriptor is closed here.
        const int error = errno;
        ::close(fd_);
        throw std::runtime_error("cannot watch " + store.Root().string() + ": " + std::strerror(error));
    }
}

StoreWriteWatch::~StoreWriteWatch() { ::close(fd_); }

std::int32_t StoreWriteWatch::Count() {
    alignas(inotify_event) std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t length = ::read(fd_, buffer.data(), buffer.size());
        if (length <= 0) {
            break;
        }
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof(event));
            const char* eventName = buffer.data() + at + sizeof(inotify_event);
            if (event.len > 0 && name_ == eventName) {
                ++count_;
            }
            // The length includes the name's null padding: a 16-byte header with len 32 moves on
            // 48 bytes.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    return count_;
}

}  // namespace game::savedrun
