#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file of the private store could not be read or written, or a name was not a store name.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stand-in for the application's private file store: one folder, $XDG_DATA_HOME/stonewake/ (or
// ~/.local/share/stonewake/ when XDG_DATA_HOME is unset, empty or relative), always used by absolute
// path. Names are relative paths of plain components (letters, digits, '.', '_', '-'; no "." or
// "..", no empty component), so nothing outside the folder is ever reached. A write goes to a
// temporary file beside the target, is flushed to the disk and renamed over the old file: a crash
// or a failure mid-write leaves the old file whole. There are no quotas, no backup exclusion, no
// file protection classes and no change notifications.
class PrivateStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    using FileTime = std::chrono::system_clock::time_point;

    // The store of this process, at the folder the environment names now.
    static PrivateStore Default();
    // Raises StorageError when neither XDG_DATA_HOME (absolute) nor HOME gives a folder.
    static std::filesystem::path DefaultRoot();

    explicit PrivateStore(std::filesystem::path root);

    const std::filesystem::path& Root() const noexcept { return root_; }
    // The absolute path of a name; StorageError for a name that is not a store name.
    std::filesystem::path PathOf(std::string_view name) const;
    static bool IsValidName(std::string_view name) noexcept;

    // The whole file, or none when it does not exist; StorageError when it exists but cannot be read.
    std::optional<Bytes> Read(std::string_view name) const;
    // Replaces the file with the bytes (creating folders as needed); StorageError on any failure,
    // after which the old file is as it was.
    void Write(std::string_view name, std::span<const std::uint8_t> bytes) const;
    // Appends one line (a newline is added) to the file, creating it; StorageError on failure.
    void AppendLine(std::string_view name, std::string_view line) const;
    bool Exists(std::string_view name) const;
    // The last write time of an existing file; none when it does not exist.
    std::optional<FileTime> LastWriteTime(std::string_view name) const;
    // The names of the regular files in a folder of the store ("" for the store's own folder; not
    // its subfolders), sorted; empty when the folder does not exist. Leftover temporary files of interrupted writes are not listed.
    std::vector<std::string> List(std::string_view folder) const;
    // Removes the file if it exists.
    void Remove(std::string_view name) const;

    // The suffix that marks a write's temporary file.
    static constexpr const char* TemporarySuffix = ".partial";

private:
    std::filesystem::path root_;
};

}  // namespace platform
