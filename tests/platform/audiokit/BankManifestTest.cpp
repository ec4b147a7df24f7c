/*
 * Checks the parser that turns the text of a bank manifest into lists of buses and events. The
 * text has a version line, bus statements and event statements, and the tests feed it from the
 * writer used by other tests as well as by hand. Accepted texts are compared field by field.
 * Refused ones must throw a KitError with the bad-file result and a message that leads to the
 * cause, so that a broken bank can be repaired from the error alone.
 */
#include "platform/audiokit/BankManifest.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audiokit/KitError.h"
#include "tools/writers/AudioBankWriter.h"

namespace platform::audiokit {
namespace {

// Writer and parser are checked against each other, so a change of the format has to be made in
// both. The second event has no parameters, which must give an empty list and not one empty name.
TEST(BankManifest, ReadsWhatTheWriterWrites) {
    const std::string text = testsupport::AudioBankWriter::Manifest(
        {"bus:/Music", "bus:/Sounds"},
        {{"event:/Music/Track01", "Track01.wav", true, "bus:/Music", {"A", "B"}},
         {"event:/Sound/Sound022", "Sound022.wav", false, "bus:/Sounds", {}}});
    const BankManifest manifest = BankManifest::Parse(text);
    EXPECT_EQ(manifest.buses, (std::vector<std::string>{"bus:/Music", "bus:/Sounds"}));
    ASSERT_EQ(manifest.events.size(), 2u);
    EXPECT_EQ(manifest.events[0].path, "event:/Music/Track01");
    EXPECT_EQ(manifest.events[0].wav, "Track01.wav");
    EXPECT_TRUE(manifest.events[0].loop);
    EXPECT_EQ(manifest.events[0].bus, "bus:/Music");
    EXPECT_EQ(manifest.events[0].parameters, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(manifest.events[1].loop);
    EXPECT_TRUE(manifest.events[1].parameters.empty());
}

// Fields may be separated by a tab or several spaces, a comment may stand before the version line,
// and the last line needs no line break. The event comes before the bus it plays on, so whether a
// bus is declared can be decided only after the whole text is read.
TEST(BankManifest, SkipsCommentsBlankLinesAndCarriageReturnsAndAcceptsAnyStatementOrder) {
    const BankManifest manifest = BankManifest::Parse(
        "# made by hand\r\n\r\naudio-bank 1\r\n"
        "event e:/a\ta.wav  loop=0 bus=b:/x params=p\r\n"
        "   # indented comment\n"
        "bus b:/x");
    ASSERT_EQ(manifest.events.size(), 1u);
    EXPECT_EQ(manifest.events[0].wav, "a.wav");
    EXPECT_EQ(manifest.buses, (std::vector<std::string>{"b:/x"}));
}

TEST(BankManifest, AnEmptyBankIsAVersionLineAlone) {
    const BankManifest manifest = BankManifest::Parse("audio-bank 1\n");
    EXPECT_TRUE(manifest.events.empty());
    EXPECT_TRUE(manifest.buses.empty());
}

TEST(BankManifest, RefusesMalformedManifestsNamingTheLine) {
    const std::string head = "audio-bank 1\nbus b:/x\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Most cases spoil a single thing in an otherwise valid text, so that a refusal has one
    // possible cause. In the control character and UTF-8 cases the space after the escape matters
    // to C++ too: it ends the hexadecimal escape, which would otherwise take in the letter a that
    // follows. A byte C3 opens a two-byte sequence, and a space cannot complete it.
    const Case cases[] = {
        {"empty text", "", "no version line"},
        {"another version", "audio-bank 2\n", "line 1"},
        {"version line missing", "bus b:/x\n", "line 1"},
        {"unknown statement", head + "sound x\n", "line 3: unknown statement"},
        {"bus without path", head + "bus\n", "line 3"},
        {"bus twice", head + "bus b:/x\n", "declared twice"},
        {"event with a field missing", head + "event e:/a a.wav loop=0 bus=b:/x\n", "line 3"},
        {"fields out of order", head + "event e:/a a.wav bus=b:/x loop=0 params=\n", "expected loop="},
        {"loop neither 0 nor 1", head + "event e:/a a.wav loop=yes bus=b:/x params=\n", "loop must be"},
        {"no bus", head + "event e:/a a.wav loop=0 bus= params=\n", "no bus"},
        {"undeclared bus", head + "event e:/a a.wav loop=0 bus=b:/y params=\n", "line 3: bus b:/y is not declared"},
        {"empty parameter name", head + "event e:/a a.wav loop=0 bus=b:/x params=p,,q\n", "empty parameter"},
        {"trailing comma", head + "event e:/a a.wav loop=0 bus=b:/x params=p,\n", "empty parameter"},
        {"parameter twice", head + "event e:/a a.wav loop=0 bus=b:/x params=p,p\n", "named twice"},
        {"event twice", head + "event e:/a a.wav loop=0 bus=b:/x params=\nevent e:/a b.wav loop=0 bus=b:/x params=\n",
         "line 4: event e:/a is declared twice"},
        {"wav in a folder", head + "event e:/a sub/a.wav loop=0 bus=b:/x params=\n", "not a plain file name"},
        {"wav climbing up", head + "event e:/a .. loop=0 bus=b:/x params=\n", "not a plain file name"},
        {"wav with a backslash", head + "event e:/a ..\\a.wav loop=0 bus=b:/x params=\n", "not a plain file name"},
        {"control character", head + "event e:/\x01 a.wav loop=0 bus=b:/x params=\n", "control character"},
        {"not UTF-8", head + "event e:/\xC3 a.wav loop=0 bus=b:/x params=\n", "not UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this call means that the text was accepted, which is a
            // failure.
            BankManifest::Parse(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const KitError& error) {
            EXPECT_EQ(error.Result(), AUDIOKIT_ERR_FILE_BAD) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(BankManifest, RefusesATextLargerThanTheLimitBeforeReadingIt) {
    // The version line adds 13 bytes to a comment of exactly MaxBytes, so the text is over the
    // limit. Its content is otherwise valid, so only the size can be the reason for refusing it.
    const std::string text = "audio-bank 1\n" + std::string(BankManifest::MaxBytes, '#');
    EXPECT_THROW(BankManifest::Parse(text), KitError);
}

}  // namespace
}  // namespace platform::audiokit
