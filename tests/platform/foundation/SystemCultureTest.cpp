/*
 * Checks how a culture is chosen from POSIX locale settings, in three steps that build on each
 * other. Parse turns one locale name into a language and a culture number, FromEnvironment picks
 * which of three variables counts, and Current takes those variables from the process itself. The
 * last test changes the real environment, so it saves the variables first and puts them back.
 */
#include "platform/foundation/SystemCulture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(SystemCulture, LocaleNamesGiveTheLanguageAndTheCultureNumber) {
    struct Case {
        const char* name;
        // No value means the name is malformed. That differs from a well-formed name without a
        // known number, such as en_IN, which keeps its language and carries UnspecifiedIdentifier.
        std::optional<CultureInfo> culture;
    };
    const std::vector<Case> cases = {
        {"pt_BR.UTF-8", CultureInfo{"pt", 0x416}},
        {"pt_PT", CultureInfo{"pt", 0x816}},
        {"zh_TW.Big5", CultureInfo{"zh", 0x404}},
        {"zh_HK.UTF-8", CultureInfo{"zh", 0xC04}},
        {"zh_MO", CultureInfo{"zh", 0x1404}},
        {"zh_CN.GB18030", CultureInfo{"zh", 0x804}},
        {"zh_SG", CultureInfo{"zh", 0x1004}},
        {"zh", CultureInfo{"zh", 0x7804}},
        {"de_DE.UTF-8@euro", CultureInfo{"de", 0x407}},
        {"de_AT@euro", CultureInfo{"de", 0xC07}},
        {"FR_fr", CultureInfo{"fr", 0x40C}},
        {"ja_JP.eucJP", CultureInfo{"ja", 0x411}},
        {"en_IN", CultureInfo{"en", SystemCulture::UnspecifiedIdentifier}},
        {"es_419.UTF-8", CultureInfo{"es", SystemCulture::UnspecifiedIdentifier}},
        {"fil_PH", CultureInfo{"fil", SystemCulture::UnspecifiedIdentifier}},
        {"C", SystemCulture::Invariant()},
        {"C.UTF-8", SystemCulture::Invariant()},
        {"POSIX", SystemCulture::Invariant()},
        {"", std::nullopt},
        {"e", std::nullopt},
        {"engl_US", std::nullopt},
        {"en_", std::nullopt},
        {"en_USA", std::nullopt},
        {"en-US", std::nullopt},
        {"../x", std::nullopt},
        {"c", std::nullopt},
    };
    // The encoding after the dot and the modifier after the @ do not affect the result, and FR_fr
    // shows that letter case is evened out. C and POSIX are matched exactly, so a lone "c" is
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemCulture::Parse(c.name), c.culture);
    }
    EXPECT_EQ(SystemCulture::Invariant().TwoLetterName, "en");
}

TEST(SystemCulture, TheFirstVariableSetDecides) {
    struct Case {
        const char* what;
        // A null pointer stands for a variable that is not set, as getenv reports it.
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        CultureInfo culture;
    };
    const std::vector<Case> cases = {
        {"all over the rest", "pl_PL.UTF-8", "ko_KR", "ru_RU", CultureInfo{"pl", 0x415}},
        {"messages over the language", nullptr, "ko_KR", "ru_RU", CultureInfo{"ko", 0x412}},
        {"an empty one counts as unset", "", "", "ru_RU.UTF-8", CultureInfo{"ru", 0x419}},
        {"none set", nullptr, nullptr, nullptr, SystemCulture::Invariant()},
        {"a name it cannot use leaves C, not the next one", "bogus name", nullptr, "ru_RU", SystemCulture::Invariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SystemCulture::FromEnvironment(c.lcAll, c.lcMessages, c.lang), c.culture);
    }
}

TEST(SystemCulture, CurrentReadsTheProcessEnvironmentWhenAsked) {
    // The test environment sets LC_ALL=C; the variables are restored whatever happens.
    struct Saved {
        std::string name;
        std::optional<std::string> value;
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        explicit Saved(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) {
                value = v;
            }
        }
        // A variable that was unset is removed again and not set to an empty string, so the two
        // states stay distinct.
        ~Saved() {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    };
    // These must be built before the first setenv below, or they would save the test's own values.
    const Saved all("LC_ALL");
    const Saved messages("LC_MESSAGES");
    const Saved lang("LANG");
    // An empty LC_ALL and a missing LC_MESSAGES both pass the choice on, so LANG decides.
    setenv("LC_ALL", "", 1);
    unsetenv("LC_MESSAGES");
    setenv("LANG", "zh_HK.UTF-8", 1);
    EXPECT_EQ(SystemCulture::Current(), (CultureInfo{"zh", 0xC04}));
    // LC_MESSAGES now outranks LANG, and the second call must notice: a result remembered from the
    // first would still say zh.
    setenv("LC_MESSAGES", "it_IT", 1);
    EXPECT_EQ(SystemCulture::Current(), (CultureInfo{"it", 0x410}));
}

}  // namespace
}  // namespace platform
