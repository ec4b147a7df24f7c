/*
 * Pairs a source's name with its kind; neither has a setter, so they change only by assigning a
 * whole object. LocalDevice is the only kind defined.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

enum class MediaSourceKind : std::int32_t { LocalDevice = 0 };

class MediaSourceInfo {
public:
    MediaSourceInfo(std::string name, MediaSourceKind kind) : name_(std::move(name)), kind_(kind) {}
    const std::string& Name() const noexcept { return name_; }
    MediaSourceKind Kind() const noexcept { return kind_; }
    // The one local source, named after this machine.
    static std::vector<MediaSourceInfo> GetAvailable();

private:
    std::string name_;
    MediaSourceKind kind_;
};

}  // namespace fw
