/*
 * Turns a settings text into a pair of numbers and falls back to the newest known version when the
 * key is absent or its text is malformed. Only malformed text is reported.
 */
#include "platform/uikit/SystemVersion.h"

#include <charconv>
#include <string>

#include "platform/storage/StandInSettings.h"

namespace platform {

namespace {

std::optional<std::int32_t> ParseNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check rejects "14x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > 999) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<SystemVersion> SystemVersion::Parse(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::optional<std::int32_t> major = ParseNumber(text.substr(0, dot));
    // Without a dot the major takes the whole text, so "17" gives 17.0. The split is at the first
    // dot: "14.5.1" leaves "5.1" and "14." leaves nothing, and both are rejected.
    const std::optional<std::int32_t> minor =
        dot == std::string_view::npos ? std::optional<std::int32_t>(0) : ParseNumber(text.substr(dot + 1));
    if (!major || !minor) {
        return std::nullopt;
    }
    return SystemVersion{*major, *minor};
}

SystemVersion SystemVersion::Current() {
    const SystemVersion newest{NewestMajor, NewestMinor};
    const std::optional<std::string> text = StandInSettings::ReadDefault().Get("system.version");
    if (!text) {
        return newest;
    }
    if (const std::optional<SystemVersion> version = Parse(*text)) {
        return *version;
    }
    StandInSettings::ReportBadValue("system.version", *text, "a version such as 14.5");
    return newest;
}

}  // namespace platform
