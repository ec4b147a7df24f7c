/*
 * Reads a small "key = value" text file from the private store into a map. ReadDefault finds the
 * store, Read fetches the file and prints the problems found, and Parse does the work on plain
 * text without touching the disk. A StorageError on the way ends in a message and empty settings,
 * so callers only have to deal with absent keys.
 */
#include "platform/storage/StandInSettings.h"

#include <cstdio>

namespace platform {

namespace {

// Dropping '\r' as well lets files with Windows line endings parse the same. Text made only of
// blanks becomes empty.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

StandInSettings StandInSettings::Read(const PrivateStore& store) {
    try {
        const std::optional<PrivateStore::Bytes> bytes = store.Read(FileName);
        if (!bytes) {
            return StandInSettings();
        }
        StandInSettings settings =
            Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        for (const std::string& problem : settings.problems_) {
            std::fprintf(stderr, "stonewake: %s: %s\n", FileName, problem.c_str());
        }
        return settings;
    } catch (const StorageError& error) {
        std::fprintf(stderr, "stonewake: platform settings unread, using defaults: %s\n", error.what());
        return StandInSettings();
    }
}

StandInSettings StandInSettings::Parse(std::string_view text) {
    StandInSettings settings;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, the text becomes empty and the loop ends, so a last line
        // without a newline still counts.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first '=' separates: "a = b = c" gives key "a" and value "b = c". "a =" stores
        // an empty value, which Get returns as present.
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : Trim(line.substr(0, equals));
        if (equals == std::string_view::npos || key.empty()) {
            settings.problems_.push_back("line " + std::to_string(lineNumber) + " is not \"key = value\"");
            continue;
        }
        settings.values_[std::string(key)] = std::string(Trim(line.substr(equals + 1)));
    }
    return settings;
}

StandInSettings StandInSettings::ReadDefault() {
    try {
        // The folder lookup can throw before Read is entered, so its own handler would not catch
        // that.
        return Read(PrivateStore::Default());
    } catch (const StorageError& error) {
        std::fprintf(stderr, "stonewake: platform settings unread, using defaults: %s\n", error.what());
        return StandInSettings();
    }
}

std::optional<std::string> StandInSettings::Get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void StandInSettings::ReportBadValue(std::string_view key, std::string_view value, std::string_view expected) {
    // A string_view need not end in a zero byte, so each length is passed along with its pointer.
    std::fprintf(stderr, "stonewake: %s: %.*s = \"%.*s\" is not %.*s; using the default\n", FileName,
                 static_cast<int>(key.size()), key.data(), static_cast<int>(value.size()), value.data(),
                 static_cast<int>(expected.size()), expected.data());
}

}  // namespace platform
