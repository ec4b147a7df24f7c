#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fw {

// A genre of the music library, by name. Its album and song lists are not offered here.
class MediaGenre {
public:
    MediaGenre() = default;
    explicit MediaGenre(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const noexcept { return name_; }
    std::string ToString() const { return name_; }
    std::size_t GetHashCode() const noexcept { return std::hash<std::string>{}(name_); }
    bool IsDisposed() const noexcept { return true; }
    void Dispose() noexcept {}
    // NotImplementedError: the library stand-in lists albums and songs only from the catalogue.
    void Albums() const;
    void Songs() const;

private:
    std::string name_;
};

}  // namespace fw
