/*
 * Checks how effect bytes built into the program are loaded and kept. The shared built-ins must
 * give a readable header with distinct keys, a name without a resource must fail on each call, and
 * threads asking one fresh object must all get the same storage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/ShaderEffect.h"

using namespace fw;

namespace {

TEST(BuiltinEffectCode, EachBuiltInEffectCarriesAValidBinaryWithAKeyOfItsOwn) {
    // The device caches parsed effects by key: two built-ins sharing one would draw each other.
    std::set<std::int32_t> keys;
    for (BuiltinEffectCode* code : {&BuiltinEffectCode::Sprite(), &BuiltinEffectCode::AlphaTest(),
                                    &BuiltinEffectCode::Lit()}) {
        const std::span<const std::uint8_t> bytes = code->GetBytes();
        // This is an ASSERT because ReadHeader below parses these bytes from offset 0.
        ASSERT_GT(bytes.size(), 10u) << code->GetResourceName();
        const EffectFileHeader header = ShaderEffect::ReadHeader(bytes, 0);
        EXPECT_TRUE(keys.insert(header.effectKey).second) << code->GetResourceName();
        // Loaded once and kept: the same bytes every time.
        EXPECT_EQ(code->GetBytes().data(), bytes.data());
    }
}

TEST(BuiltinEffectCode, AResourceTheProgramLacksFailsEveryTimeWithoutCaching) {
    BuiltinEffectCode missing("NoSuchEffect");
    EXPECT_THROW(missing.GetBytes(), InvalidOperationError);
    // The first failure must not leave the object looking loaded, or this call would return
    // instead of throwing.
    EXPECT_THROW(missing.GetBytes(), InvalidOperationError);
}

TEST(BuiltinEffectCode, ReadersOnSeveralThreadsShareOneLoad) {
    BuiltinEffectCode code("StockEffectB");
    std::vector<const std::uint8_t*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes its own slot of a vector sized beforehand, so no lock is needed; the
        // joins make the writes visible below.
        threads.emplace_back([&code, &seen, i] { seen[i] = code.GetBytes().data(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::uint8_t* data : seen) {
        EXPECT_EQ(data, seen[0]);
    }
}

}  // namespace
