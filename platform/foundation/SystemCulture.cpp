/*
 * Turns a locale name into a language and a numeric culture identifier. Current reads the
 * environment, FromEnvironment picks the deciding value, and Parse strips suffixes, checks the
 * form, normalises case and searches a fixed table. Nothing is cached, so a changed environment
 * shows in the next call.
 */
#include "platform/foundation/SystemCulture.h"

#include <array>
#include <cstdlib>

namespace platform {

namespace {

struct KnownCulture {
    std::string_view language;
    // Empty for the language's neutral culture.
    std::string_view territory;
    std::int32_t identifier;
};

// Matching is exact, so languages must be lower case and territories upper case here. The array
// size must follow the number of rows, or blank entries appear at the end.
constexpr std::array<KnownCulture, 40> KnownCultures = {{
    {"en", "", 0x0009},   {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09},
    {"en", "CA", 0x1009}, {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"fr", "", 0x000C},
    {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C},
    {"it", "", 0x0010},   {"it", "IT", 0x0410}, {"it", "CH", 0x0810}, {"de", "", 0x0007},
    {"de", "DE", 0x0407}, {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"es", "", 0x000A},
    {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "AR", 0x2C0A}, {"ru", "", 0x0019},
    {"ru", "RU", 0x0419}, {"pt", "", 0x0016},   {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816},
    {"zh", "", 0x7804},   {"zh", "TW", 0x0404}, {"zh", "CN", 0x0804}, {"zh", "HK", 0x0C04},
    {"zh", "SG", 0x1004}, {"zh", "MO", 0x1404}, {"ja", "", 0x0011},   {"ja", "JP", 0x0411},
    {"ko", "", 0x0012},   {"ko", "KR", 0x0412}, {"pl", "", 0x0015},   {"pl", "PL", 0x0415},
}};

// Plain ASCII tests keep the result independent of the C locale being parsed.
bool IsAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Empty text passes, so callers check the length themselves.
bool AllOf(std::string_view text, bool (*test)(char) noexcept) noexcept {
    for (const char c : text) {
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

// There is no fallback to the neutral row: "fr" with "LU" gives 0x1000, not 0x000C.
std::int32_t IdentifierOf(std::string_view language, std::string_view territory) noexcept {
    for (const KnownCulture& culture : KnownCultures) {
        if (culture.language == language && culture.territory == territory) {
            return culture.identifier;
        }
    }
    return SystemCulture::UnspecifiedIdentifier;
}

}  // namespace

std::optional<CultureInfo> SystemCulture::Parse(std::string_view localeName) {
    // The modifier follows the codeset when both are given.
    std::string_view name = localeName.substr(0, localeName.find('@'));
    // When the mark is absent, find gives npos and the whole name stays. "pt_BR.UTF-8@x" becomes
    // "pt_BR.UTF-8", then "pt_BR", and ends as "pt" with 0x0416.
    name = name.substr(0, name.find('.'));
    if (name == "C" || name == "POSIX") {
        return Invariant();
    }
    const std::size_t separator = name.find('_');
    const std::string_view language = name.substr(0, separator);
    // Without the npos check, separator + 1 would wrap to 0 and make the whole name the territory.
    const std::string_view territory =
        separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
    // Languages have two or three letters; territories two letters or a three-digit region number.
    const bool languageOk = (language.size() == 2 || language.size() == 3) && AllOf(language, IsAsciiLetter);
    // A missing territory is fine but an empty one is not: "en" passes and "en_" fails. "es_419"
    // passes, then gets 0x1000 because no row has it.
    const bool territoryOk = separator == std::string_view::npos ||
                             (territory.size() == 2 && AllOf(territory, IsAsciiLetter)) ||
                             (territory.size() == 3 && AllOf(territory, IsAsciiDigit));
    if (!languageOk || !territoryOk) {
        return std::nullopt;
    }
    CultureInfo culture;
    for (const char c : language) {
        // A three-letter language is kept whole, despite the field's name.
        culture.TwoLetterName.push_back(Lower(c));
    }
    std::string upperTerritory;
    for (const char c : territory) {
        upperTerritory.push_back(Upper(c));
    }
    culture.Identifier = IdentifierOf(culture.TwoLetterName, upperTerritory);
    return culture;
}

CultureInfo SystemCulture::FromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty value counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "de_AT",
        // the result is "de" with 0x0C07.
        if (value != nullptr && *value != '\0') {
            // The first one set decides, as it does for the C library; one it cannot use leaves C.
            return Parse(value).value_or(Invariant());
        }
    }
    return Invariant();
}

CultureInfo SystemCulture::Current() {
    return FromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace platform
