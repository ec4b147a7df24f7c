// Locale names from arbitrary bytes, as the environment may hold them. A name either reads as a
// culture of a two- or three-letter lower-case language with a positive identifier, or not at all;
// the environment reading takes the first variable set and never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/SystemCulture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::optional<platform::CultureInfo> culture = platform::SystemCulture::Parse(name);
    if (culture) {
        const std::string& language = culture->TwoLetterName;
        if (language.size() < 2 || language.size() > 3 || culture->Identifier <= 0) {
            std::abort();
        }
        for (const char c : language) {
            if (c < 'a' || c > 'z') {
                std::abort();
            }
        }
    }
    // As an environment variable the name ends at its first nul byte.
    const std::string variable(name.substr(0, name.find('\0')));
    const platform::CultureInfo fromEnvironment =
        platform::SystemCulture::FromEnvironment(nullptr, variable.c_str(), "ja_JP");
    const platform::CultureInfo expected =
        variable.empty() ? platform::CultureInfo{"ja", 0x411}
                         : platform::SystemCulture::Parse(variable).value_or(platform::SystemCulture::Invariant());
    if (fromEnvironment != expected) {
        std::abort();
    }
    return 0;
}
