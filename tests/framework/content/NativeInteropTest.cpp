/*
 * Tests the boundary to native code: turning zero-terminated bytes into valid UTF-8 text, and
 * opening shared libraries and binding functions in them by name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/base/NativeLibraryLoader.h"
#include "framework/content/NativeStringInterop.h"

namespace {

// Null and empty input both give an empty string. One replacement is made per malformed byte, so
// E2 82 without its third byte gives two. The split literals keep the letter b from being read as
// a further hex digit of the escape before it.
TEST(NativeStringInterop, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(fw::NativeStringInterop::FromNativeUtf8(nullptr), "");
    const char lone[] = {'\0'};
    EXPECT_EQ(fw::NativeStringInterop::FromNativeUtf8(lone), "");
    EXPECT_EQ(fw::NativeStringInterop::FromNativeUtf8("caf\xC3\xA9 ok"), "caf\xC3\xA9 ok");
    // A stray continuation byte and a truncated sequence each become U+FFFD.
    EXPECT_EQ(fw::NativeStringInterop::FromNativeUtf8("a\x80" "b\xE2\x82"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // Text stops at the first zero byte.
    const char embedded[] = {'x', 'y', '\0', 'z', '\0'};
    EXPECT_EQ(fw::NativeStringInterop::FromNativeUtf8(embedded), "xy");
}

TEST(NativeLibraryLoader, BindsExportedFunctionsByName) {
    void* const zlib = fw::NativeLibraryLoader::OpenLibrary("libz.so.1");
    ASSERT_NE(zlib, nullptr) << fw::NativeLibraryLoader::LastError();
    auto* const version = fw::NativeLibraryLoader::BindFunction<const char*()>(zlib, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');

    // A missing symbol gives null by default; passing true raises an error whose text is the bare
    // name.
    EXPECT_EQ(fw::NativeLibraryLoader::BindFunction<void()>(zlib, "noSuchFunctionHere"), nullptr);
    try {
        fw::NativeLibraryLoader::BindFunction<void()>(zlib, "noSuchFunctionHere", true);
        ADD_FAILURE() << "a missing symbol must raise when asked to";
    } catch (const fw::EntryPointNotFoundError& error) {
        EXPECT_STREQ(error.what(), "noSuchFunctionHere");
    }
}

// The C library provides malloc, so a search of the whole process would find it and no error would
// be raised.
TEST(NativeLibraryLoader, MissingLibraryAndNullHandle) {
    EXPECT_EQ(fw::NativeLibraryLoader::OpenLibrary("libdoes-not-exist.so.9"), nullptr);
    EXPECT_FALSE(fw::NativeLibraryLoader::LastError().empty());
    // A null handle must not fall back to searching every loaded library.
    EXPECT_THROW(fw::NativeLibraryLoader::BindFunction<void*(std::size_t)>(nullptr, "malloc"), fw::ArgumentNullError);
}

}  // namespace
