/*
 * Checks the base layer's small utilities through their public calls: error types,
 * float-to-integer conversion, tick constants, UTF-8, events and the dispose pattern. Each test
 * builds its own values, so no state passes between tests and their order does not matter. The
 * conversion and malformed-text tests run tables of input and expected output. The event tests
 * hold subscription tokens in locals, because a token's lifetime decides how long its handler
 * stays attached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "framework/base/Disposable.h"
#include "framework/base/Errors.h"
#include "framework/base/Event.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Ticks.h"
#include "framework/base/Utf8.h"

namespace {

TEST(Errors, HierarchyMatchesTheKinds) {
    EXPECT_THROW(throw fw::ArgumentNullError("x"), fw::ArgumentError);
    EXPECT_THROW(throw fw::ArgumentOutOfRangeError("x"), fw::ArgumentError);
    EXPECT_THROW(throw fw::ObjectDisposedError("Texture"), fw::InvalidOperationError);
    // EXPECT_THROW gives no access to the exception object, so this one is thrown and caught by
    // hand to read its TypeName.
    try {
        throw fw::ObjectDisposedError("Texture");
    } catch (const fw::ObjectDisposedError& e) {
        EXPECT_EQ(e.TypeName(), "Texture");
    }
    EXPECT_THROW(throw fw::EndOfDataError("x"), fw::Error);
}

// Fractions are cut toward zero, NaN becomes 0, and values beyond the target type stick at its
// nearest limit.
TEST(FloatConvert, TruncatesAndSaturates) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        double in;
        std::int32_t out;
    };
    // The float inf and nan widen to double unchanged. The last two rows are the exact limits of
    // int32, both representable in a double, so they show that the range check is not off by one.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {nan, 0},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {-inf, std::numeric_limits<std::int32_t>::min()},
        {3e9, std::numeric_limits<std::int32_t>::max()},
        {-3e9, std::numeric_limits<std::int32_t>::min()},
        {2147483647.0, 2147483647},
        {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::TruncateToInt32(c.in), c.out) << c.in;
    }
    EXPECT_EQ(fw::TruncateTo<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(fw::TruncateTo<std::uint8_t>(-1.0f), 0);
    // 9.3e18 lies just above 2^63, about 9.22e18, so it saturates instead of converting.
    EXPECT_EQ(fw::TruncateTo<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(fw::TruncateTo<std::uint32_t>(4294967295.0), 4294967295u);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves away from zero would
// give 3 and -3 in the first and last lines.
TEST(FloatConvert, RoundsHalfToEven) {
    EXPECT_EQ((fw::RoundTo<std::int32_t>(2.5)), 2);
    EXPECT_EQ((fw::RoundTo<std::int32_t>(3.5)), 4);
    EXPECT_EQ((fw::RoundTo<std::int32_t>(-2.5)), -2);
}

TEST(Ticks, Constants) {
    EXPECT_EQ(fw::TicksPerSecond, 1000 * fw::TicksPerMillisecond);
    // 166667 ticks giving 0.0166667 seconds fixes the scale at 10,000,000 ticks per second.
    EXPECT_DOUBLE_EQ(fw::TicksToSeconds(166667), 0.0166667);
}

TEST(Utf8, DecodesEncodesAndCountsCodePoints) {
    // The four characters take one, two, three and four bytes, so the ten bytes cover each UTF-8
    // sequence length.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    EXPECT_EQ(fw::utf8::Decode(text), (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    EXPECT_EQ(fw::utf8::Encode(fw::utf8::Decode(text)), text);
    EXPECT_EQ(fw::utf8::Length(text), 4u);
    EXPECT_TRUE(fw::utf8::IsValid(text));
}

// Each offending byte yields its own U+FFFD, so the two-byte truncated prefix gives two, not one.
// Decoding resumes right after a bad byte, which is why the 'a' behind 0xFF survives.
TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // The literal "\xFF" "a" is split because a hex escape would otherwise take the 'a' as a
    // further digit.
    const Case cases[] = {
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // truncated
        {"\xFF" "a", U"\uFFFDa"},
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::utf8::Decode(c.bytes), c.decoded);
        EXPECT_FALSE(fw::utf8::IsValid(c.bytes));
    }
    // A lone surrogate and a value above U+10FFFF have no UTF-8 form, so each is written as the
    // three bytes of U+FFFD.
    EXPECT_EQ(fw::utf8::Encode(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Event, CallsInOrderAndUnsubscribesByToken) {
    fw::Event<int> event;
    std::vector<int> calls;
    event.Raise(1);  // no handlers: nothing happens
    // The token must be kept in a variable; dropping it would detach the handler at once.
    auto first = event.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    auto second = event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(1);
    first.Reset();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
    {
        // The token dies at the closing brace and takes its handler along. Were it still attached,
        // the last entry after Raise(3) would be 33 instead of 32.
        auto scoped = event.Subscribe([&](int v) { calls.push_back(v * 10 + 3); });
    }
    event.Raise(3);
    EXPECT_EQ(calls.back(), 32);
}

TEST(Event, ChangesDuringRaiseApplyToLaterRaises) {
    fw::Event<> event;
    int late = 0;
    fw::Subscription added;
    auto adder = event.Subscribe([&] {
        // Keeps the second raise from subscribing another handler, so late counts a single one.
        if (!added.Active()) {
            added = event.Subscribe([&] { ++late; });
        }
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, TokenOutlivingEventIsHarmless) {
    fw::Subscription token;
    {
        fw::Event<> event;
        token = event.Subscribe([] {});
    }
    // The event is already destroyed here, so Reset must cope with having nothing left to detach
    // from.
    token.Reset();
    EXPECT_FALSE(token.Active());
}

TEST(Event, ConcurrentSubscribersAllLand) {
    fw::Event<> event;
    std::atomic<int> calls{0};
    // Sized up front so that each thread writes its own element and the vector never reallocates
    // while they run.
    std::vector<fw::Subscription> tokens(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value, since the loop changes i while the threads run.
        threads.emplace_back([&, i] { tokens[i] = event.Subscribe([&] { ++calls; }); });
    }
    // Joining first guarantees that each Subscribe has finished before the raise counts the
    // handlers.
    for (auto& t : threads) t.join();
    event.Raise();
    EXPECT_EQ(calls.load(), 8);
}

class Resource final : public fw::Disposable {
public:
    int disposals = 0;
    void Use() const { ThrowIfDisposed("Resource"); }

protected:
    void DisposeCore(bool disposing) override {
        if (disposing) ++disposals;
    }
};

TEST(Disposable, DisposesOnceAndRefusesUseAfter) {
    Resource r;
    r.Use();
    r.Dispose();
    // The second call must not reach the counter in DisposeCore again.
    r.Dispose();
    EXPECT_EQ(r.disposals, 1);
    EXPECT_THROW(r.Use(), fw::ObjectDisposedError);
}

}  // namespace
