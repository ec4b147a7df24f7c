/*
 * Keeps named files under one absolute root folder. Each operation that takes a file name first
 * turns it into a path through PathOf, which rejects names that could leave the root. Write builds
 * a complete temporary file and renames it over the target, while AppendLine adds to the target in
 * place. System errors mostly surface as StorageError with the path and the system's reason, but a
 * missing file is an ordinary answer for Read, LastWriteTime and List. The object holds only its
 * root path, so the state lives on the disk.
 */
#include "platform/storage/PrivateStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The caller passes errno in as an argument, so it is read before the string work here can change
// it.
std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

bool IsNameCharacter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Closes the descriptor on every path out of a write.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Hands the descriptor over and leaves -1 behind, so the destructor does not close the same
    // number a second time.
    int Release() noexcept { return std::exchange(fd, -1); }
};

// A single write may take only part of the data, so the loop goes on from where it stopped: if 4
// of 10 bytes were taken, the next call starts at offset 4 with 6 left. Empty input writes
// nothing.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            throw StorageError(Describe("cannot write", path, errno));
        }
        done += static_cast<std::size_t>(wrote);
    }
}

// The folder's own entry must reach the disk too, or a crash could forget the rename.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Folders that already exist are not an error. The error_code overload is used so that a failure
// reaches callers as StorageError rather than as a filesystem exception.
void CreateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw StorageError("cannot create the folder " + folder.string() + ": " + error.message());
    }
}

}  // namespace

PrivateStore PrivateStore::Default() { return PrivateStore(DefaultRoot()); }

std::filesystem::path PrivateStore::DefaultRoot() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Testing the first character covers an empty value as well as a relative one; both fall
    // through to HOME. With XDG_DATA_HOME set to "data" and HOME to "/home/u", the result is
    // /home/u/.local/share/stonewake.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "stonewake";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "stonewake";
    }
    throw StorageError("no folder for the private store: neither XDG_DATA_HOME nor HOME is an absolute path");
}

PrivateStore::PrivateStore(std::filesystem::path root) : root_(std::move(root)) {
    // A relative root would change its meaning whenever the process changed its working directory.
    if (!root_.is_absolute()) {
        throw StorageError("the private store needs an absolute folder, not " + root_.string());
    }
}

// Walks the name one component at a time. For "saves/slot1" the first slash is at 5, giving
// "saves"; the next search finds none and is capped at the length 11, giving "slot1"; start then
// becomes 12 and the loop ends.
bool PrivateStore::IsValidName(std::string_view name) noexcept {
    if (name.empty()) {
        return false;
    }
    std::size_t start = 0;
    // The comparison includes the length itself so that a trailing slash is caught: for "a/" start
    // becomes 2, equal to the size, and the empty last part is rejected. A leading or doubled
    // slash fails on its empty part too.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == ".." || !std::all_of(part.begin(), part.end(), IsNameCharacter)) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

std::filesystem::path PrivateStore::PathOf(std::string_view name) const {
    if (!IsValidName(name)) {
        throw StorageError("not a name of the private store: \"" + std::string(name) + "\"");
    }
    return root_ / std::filesystem::path(std::string(name));
}

std::optional<PrivateStore::Bytes> PrivateStore::Read(std::string_view name) const {
    const std::filesystem::path path = PathOf(name);
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        // Only absence gives an empty result. Other failures throw, so a caller cannot mistake an
        // unreadable file for one that was never written.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw StorageError(Describe("cannot open", path, errno));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        throw StorageError(Describe("cannot examine", path, errno));
    }
    // Opening a folder for reading can succeed, so the type is checked on the open descriptor,
    // which is sure to be the same object that is read below.
    if (!S_ISREG(info.st_mode)) {
        throw StorageError("not a file: " + path.string());
    }
    Bytes bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw StorageError(Describe("cannot read", path, errno));
        }
        // Zero bytes marks the end of the file. Reading up to that point, rather than trusting the
        // size from fstat, also copes with a file whose length changes meanwhile.
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void PrivateStore::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path path = PathOf(name);
    CreateFolders(path.parent_path());
    // One temporary name per write in flight, so two writers never share a file.
    static std::atomic<std::uint64_t> serial{0};
    std::filesystem::path temporary = path;
    // The process id separates processes and the serial separates writes within one. For "a.txt"
    // in process 123 the first name is "a.txt.123-0.partial". It stays in the target's folder
    // because a rename cannot cross file systems.
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)) + TemporarySuffix;
    // O_EXCL makes creation fail if the name is already taken, instead of writing into another
    // file. Mode 0600 lets only the owner read or write it.
    FileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (file.fd < 0) {
        throw StorageError(Describe("cannot create", temporary, errno));
    }
    try {
        WriteAll(file.fd, bytes, temporary);
        // The contents must be on the disk before the rename; otherwise a crash could leave the
        // final name pointing at incomplete data.
        if (::fsync(file.fd) != 0) {
            throw StorageError(Describe("cannot flush", temporary, errno));
        }
        // Closed by hand rather than by the destructor, because close can report a late write
        // error and the old file must not be replaced then.
        if (::close(file.Release()) != 0) {
            throw StorageError(Describe("cannot close", temporary, errno));
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throw StorageError(Describe("cannot replace", path, errno));
        }
    } catch (...) {
        // A failed clean-up is ignored so that the exception passed on is the one that explains
        // the failed write.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    SyncFolder(path.parent_path());
}

void PrivateStore::AppendLine(std::string_view name, std::string_view line) const {
    const std::filesystem::path path = PathOf(name);
    CreateFolders(path.parent_path());
    FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)};
    if (file.fd < 0) {
        throw StorageError(Describe("cannot open", path, errno));
    }
    // Line and newline go into one buffer so that they are normally written by a single call.
    // O_APPEND places each write at the file's current end, even with other writers about.
    std::string text(line);
    text.push_back('\n');
    WriteAll(file.fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), path);
}

bool PrivateStore::Exists(std::string_view name) const {
    std::error_code error;
    // A folder, a missing file or a failed lookup all give false, but an invalid name still throws
    // from PathOf.
    return std::filesystem::is_regular_file(PathOf(name), error);
}

std::optional<PrivateStore::FileTime> PrivateStore::LastWriteTime(std::string_view name) const {
    const std::filesystem::path path = PathOf(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw StorageError(Describe("cannot examine", path, errno));
    }
    // A folder counts as no file here, whereas Read throws for one.
    if (!S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return FileTime(std::chrono::duration_cast<FileTime::duration>(sinceEpoch));
}

std::vector<std::string> PrivateStore::List(std::string_view folder) const {
    // The empty name has to be handled before PathOf, which would reject it.
    const std::filesystem::path path = folder.empty() ? root_ : PathOf(folder);
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(path, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) {
            return names;
        }
        throw StorageError("cannot list " + path.string() + ": " + error.message());
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code typeError;
        const std::string fileName = entry.path().filename().string();
        // An entry whose type cannot be determined is left out instead of failing the whole
        // listing.
        if (entry.is_regular_file(typeError) && !fileName.ends_with(TemporarySuffix)) {
            names.push_back(fileName);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void PrivateStore::Remove(std::string_view name) const {
    std::error_code error;
    std::filesystem::remove(PathOf(name), error);
    if (error && error != std::errc::no_such_file_or_directory) {
        throw StorageError("cannot remove " + PathOf(name).string() + ": " + error.message());
    }
}

}  // namespace platform
