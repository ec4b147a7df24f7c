#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::audiokit {

// A bank's manifest: UTF-8 text, one statement a line (LF or CRLF), words separated by spaces or
// tabs. Blank lines and lines starting with '#' are skipped. The first statement is the version
// line, "audio-bank 1". Then, in any order:
//
//   bus <path>
//   event <path> <wav> loop=<0|1> bus=<path> params=<name>,<name>,...
//
// The fields of an event come in this order; params= may be empty. Paths and names contain no
// spaces; a path is unique among the manifest's events (or buses); a parameter name is unique
// within its event and contains no comma; an event's bus is one the same manifest declares. The
// wav is a plain file name in the manifest's folder: no folder separators, not "." or "..".
struct BankManifest {
    static constexpr std::string_view VersionLine = "audio-bank 1";
    // Larger manifests are refused before they are read.
    static constexpr std::size_t MaxBytes = 4u << 20;

    struct Event {
        std::string path;
        std::string wav;
        bool loop = false;
        std::string bus;
        std::vector<std::string> parameters;
    };

    std::vector<std::string> buses;
    std::vector<Event> events;

    // Raises KitError (AUDIOKIT_ERR_FILE_BAD) naming the line and what is wrong with it.
    static BankManifest Parse(std::string_view text);
};

}  // namespace platform::audiokit
