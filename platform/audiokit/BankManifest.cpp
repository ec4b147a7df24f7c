/*
 * Turns the text of a bank manifest into lists of buses and events, or throws at the first thing
 * wrong. Parse checks the size and the encoding of the whole text, then goes line by line: Words
 * splits a line, and a LineParser carrying the line number checks fields and raises the errors.
 * Words and fields are views into the caller's text, and what the manifest keeps is copied into
 * strings. Whether an event's bus exists is settled only after the last line.
 */
#include "platform/audiokit/BankManifest.h"

#include <cstdint>
#include <set>

#include "platform/audiokit/KitError.h"

namespace platform::audiokit {

namespace {

// Decodes each character instead of only matching bit patterns. For 0xC3 0xA9 the lead gives 3,
// and (3 << 6) | 0x29 is 0xE9, which is accepted.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t count = 0;
        std::uint32_t value = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80u) {
            ++i;
            continue;
        } else if ((lead & 0xE0u) == 0xC0u) {
            count = 2, value = lead & 0x1Fu, minimum = 0x80;
        } else if ((lead & 0xF0u) == 0xE0u) {
            count = 3, value = lead & 0x0Fu, minimum = 0x800;
        } else if ((lead & 0xF8u) == 0xF0u) {
            count = 4, value = lead & 0x07u, minimum = 0x10000;
        } else {
            return false;
        }
        // The character must fit in what is left, or the loop below would read past the end of the
        // text.
        if (text.size() - i < count) {
            return false;
        }
        for (std::size_t k = 1; k < count; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0u) != 0x80u) {
                return false;
            }
            value = (value << 6) | (byte & 0x3Fu);
        }
        // Refuses values written with more bytes than they need, beyond the Unicode range, or in
        // the surrogate range. 0xC0 0xAF decodes to 0x2F, below the two-byte minimum of 0x80, and
        // fails.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += count;
    }
    return true;
}

// Runs of blanks give no empty words, so a caller may look at the first character of any word. The
// words point into the line and live no longer than its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

class LineParser {
public:
    explicit LineParser(std::size_t number) : number_(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw KitError(AUDIOKIT_ERR_FILE_BAD, "line " + std::to_string(number_) + ": " + what);
    }

    // The value of a key=value word whose key must be `key`.
    std::string_view Field(std::string_view word, std::string_view key) const {
        // The length test comes first so that word[key.size()] exists. "loop=1" yields "1" and
        // "loopy=1" fails; "params=" yields an empty value, which the caller must accept or
        // refuse.
        if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=') {
            Fail("expected " + std::string(key) + "=..., found \"" + std::string(word) + "\"");
        }
        return word.substr(key.size() + 1);
    }

    // Bytes from 0x80 up pass, since they belong to longer UTF-8 characters. A stray carriage
    // return inside a line is caught here, because Words does not split on it.
    void CheckText(std::string_view text, const char* what) const {
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20u || c == 0x7F) {
                Fail(std::string(what) + " contains a control character");
            }
        }
    }

private:
    std::size_t number_;
};

}  // namespace

BankManifest BankManifest::Parse(std::string_view text) {
    if (text.size() > MaxBytes) {
        throw KitError(AUDIOKIT_ERR_FILE_BAD, "the manifest is larger than " + std::to_string(MaxBytes) + " bytes");
    }
    if (!IsValidUtf8(text)) {
        throw KitError(AUDIOKIT_ERR_FILE_BAD, "the manifest is not UTF-8 text");
    }
    BankManifest manifest;
    std::set<std::string, std::less<>> eventPaths;
    std::set<std::string, std::less<>> busPaths;
    std::vector<std::size_t> eventLines;
    bool versionSeen = false;
    std::size_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline, end is the text's size and pos goes one past it,
        // which ends the loop. The number also counts blank and comment lines, so errors name the
        // line an editor shows.
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const LineParser parser(number);
        const std::vector<std::string_view> words = Words(line);
        // The test for no words must come first, as words[0] does not exist on a blank line. Only
        // a '#' that starts the first word makes a comment; later in a statement it is an ordinary
        // word.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (!versionSeen) {
            // The two words are joined with one space before comparing, so tabs or several blanks
            // between them are accepted. A second version line further down ends as an unknown
            // statement.
            if (words.size() != 2 || std::string(words[0]) + " " + std::string(words[1]) != VersionLine) {
                parser.Fail("expected the version line \"" + std::string(VersionLine) + "\"");
            }
            versionSeen = true;
            continue;
        }
        if (words[0] == "bus") {
            if (words.size() != 2) {
                parser.Fail("expected \"bus <path>\"");
            }
            parser.CheckText(words[1], "the bus path");
            if (!busPaths.emplace(words[1]).second) {
                parser.Fail("bus " + std::string(words[1]) + " is declared twice");
            }
            manifest.buses.emplace_back(words[1]);
        } else if (words[0] == "event") {
            if (words.size() != 6) {
                parser.Fail("expected \"event <path> <wav> loop=<0|1> bus=<path> params=<names>\"");
            }
            Event event;
            event.path = std::string(words[1]);
            parser.CheckText(event.path, "the event path");
            event.wav = std::string(words[2]);
            parser.CheckText(event.wav, "the sound file name");
            if (event.wav == "." || event.wav == ".." || event.wav.find('/') != std::string::npos ||
                event.wav.find('\\') != std::string::npos) {
                parser.Fail("the sound file \"" + event.wav + "\" is not a plain file name");
            }
            const std::string_view loop = parser.Field(words[3], "loop");
            if (loop != "0" && loop != "1") {
                parser.Fail("loop must be 0 or 1");
            }
            event.loop = loop == "1";
            // No CheckText is needed here: the name must equal a declared bus path in the end, and
            // those have been checked.
            event.bus = std::string(parser.Field(words[4], "bus"));
            if (event.bus.empty()) {
                parser.Fail("the event has no bus");
            }
            const std::string_view params = parser.Field(words[5], "params");
            std::set<std::string_view> names;
            std::size_t start = 0;
            // "<=" gives a trailing comma one more round: for "a," start becomes 2, the size, and
            // the empty name is refused. For "a,b" start ends at 4 and the loop stops. An empty
            // list skips the loop.
            while (!params.empty() && start <= params.size()) {
                std::size_t comma = params.find(',', start);
                if (comma == std::string_view::npos) {
                    comma = params.size();
                }
                const std::string_view name = params.substr(start, comma - start);
                if (name.empty()) {
                    parser.Fail("an empty parameter name");
                }
                parser.CheckText(name, "a parameter name");
                if (!names.insert(name).second) {
                    parser.Fail("parameter " + std::string(name) + " is named twice");
                }
                event.parameters.emplace_back(name);
                start = comma + 1;
            }
            if (!eventPaths.emplace(event.path).second) {
                parser.Fail("event " + event.path + " is declared twice");
            }
            manifest.events.push_back(std::move(event));
            // Kept in step with manifest.events, so that the bus check after the loop can name the
            // event's line.
            eventLines.push_back(number);
        } else {
            parser.Fail("unknown statement \"" + std::string(words[0]) + "\"");
        }
    }
    if (!versionSeen) {
        throw KitError(AUDIOKIT_ERR_FILE_BAD, "the manifest has no version line");
    }
    // Done after all lines are read because a bus may be declared below the event that uses it.
    for (std::size_t i = 0; i < manifest.events.size(); ++i) {
        if (busPaths.find(manifest.events[i].bus) == busPaths.end()) {
            LineParser(eventLines[i]).Fail("bus " + manifest.events[i].bus + " is not declared in this bank");
        }
    }
    return manifest;
}

}  // namespace platform::audiokit
