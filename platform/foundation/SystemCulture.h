#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A culture as the system names it: the two-letter language name in lower case ("pt") and the
// numeric Windows-style culture identifier (0x416 for Portuguese as spoken in Brazil).
struct CultureInfo {
    std::string TwoLetterName;
    std::int32_t Identifier = 0;

    bool operator==(const CultureInfo&) const = default;
};

// Stand-in for the system's current culture: Linux has none of its own, so it comes from the
// process locale as the C library would choose it for messages, the first non-empty one of
// LC_ALL, LC_MESSAGES and LANG. A name is language[_territory][.codeset][@modifier]; "C" and
// "POSIX" (with any codeset) are the invariant culture and read as English. A name that is not of
// that form, or none at all, reads as the C locale does. Only the cultures the game tells apart
// and the main ones of its languages have their own identifier; another territory of a known
// language, or an unknown language, gets the identifier of an unspecified custom culture. There
// are no calendars, number or date formats, and the user's language list (LANGUAGE) is not read.
class SystemCulture {
public:
    // The invariant culture's identifier, which C and POSIX read as.
    static constexpr std::int32_t InvariantIdentifier = 0x7F;
    // The identifier of a culture that has none of its own.
    static constexpr std::int32_t UnspecifiedIdentifier = 0x1000;

    // The culture of the process's environment, read now.
    static CultureInfo Current();
    // The culture the three variables give, each none when unset.
    static CultureInfo FromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
    // The culture of one locale name; none when the name is not of the locale form.
    static std::optional<CultureInfo> Parse(std::string_view localeName);
    // What C and POSIX read as.
    static CultureInfo Invariant() { return CultureInfo{"en", InvariantIdentifier}; }
};

}  // namespace platform
