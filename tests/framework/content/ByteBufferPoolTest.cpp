/*
 * Checks how a pool lends and takes back byte buffers. Its constructor takes a minimum buffer size
 * and a limit on free buffers; Get removes a fitting buffer from the free list or allocates one,
 * and Return puts it back if there is room. Since contents play no part, the tests tell buffers
 * apart by length and follow the list through FreeCount.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ByteBufferPool.h"

namespace {

constexpr std::int32_t MiB = 1 << 20;

TEST(ByteBufferPool, GetRoundsUpToTheMinimumSize) {
    fw::ByteBufferPool pool(MiB, 4);
    const auto buffer = pool.Get(10);
    EXPECT_EQ(buffer.size(), static_cast<std::size_t>(MiB));
    // The minimum is a floor, not a step: a request above it is allocated at its exact size.
    EXPECT_EQ(pool.Get(2 * MiB + 1).size(), static_cast<std::size_t>(2 * MiB + 1));
}

TEST(ByteBufferPool, GetLendsTheSmallestFitOrDropsTheShortest) {
    fw::ByteBufferPool pool(MiB, 4);
    pool.Return(fw::ByteBufferPool::Buffer(4 * MiB));
    pool.Return(fw::ByteBufferPool::Buffer(MiB));
    ASSERT_EQ(pool.FreeCount(), 2);

    const auto lent = pool.Get(2 * MiB);
    EXPECT_EQ(lent.size(), static_cast<std::size_t>(4 * MiB));
    EXPECT_EQ(pool.FreeCount(), 1);
    pool.Return(lent);

    // Nothing holds 8 MiB: the 1 MiB buffer is dropped, 8 MiB allocated, the 4 MiB one stays.
    const auto big = pool.Get(8 * MiB);
    EXPECT_EQ(big.size(), static_cast<std::size_t>(8 * MiB));
    EXPECT_EQ(pool.FreeCount(), 1);
    // Receiving 4 MiB for a 3 MiB request proves that the longer of the two free buffers survived
    // the previous Get.
    EXPECT_EQ(pool.Get(3 * MiB).size(), static_cast<std::size_t>(4 * MiB));
    EXPECT_EQ(pool.FreeCount(), 0);
}

TEST(ByteBufferPool, ReturnKeepsTheListSortedAndBounded) {
    fw::ByteBufferPool pool(1, 4);
    // The lengths arrive unsorted and with a duplicate; both 200-byte buffers must be kept as
    // separate entries.
    for (const std::size_t length : {300u, 100u, 200u, 200u}) {
        pool.Return(fw::ByteBufferPool::Buffer(length));
    }
    EXPECT_EQ(pool.FreeCount(), 4);
    pool.Return(fw::ByteBufferPool::Buffer(50));  // already full: dropped
    EXPECT_EQ(pool.FreeCount(), 4);

    // Every request gets the smallest buffer that holds it, which shows the order is kept.
    EXPECT_EQ(pool.Get(150).size(), 200u);
    EXPECT_EQ(pool.Get(150).size(), 200u);
    EXPECT_EQ(pool.Get(1).size(), 100u);
    // The 100-byte buffer is already lent, so even a request for 1 byte now gets the 300-byte one.
    EXPECT_EQ(pool.Get(1).size(), 300u);
    EXPECT_EQ(pool.FreeCount(), 0);
}

TEST(ByteBufferPool, FindsFitsAcrossManyLengths) {
    fw::ByteBufferPool pool(1, 64);
    for (std::size_t length = 10; length <= 200; length += 10) {
        pool.Return(fw::ByteBufferPool::Buffer(length));
    }
    for (std::int32_t request = 1; request <= 200; request += 7) {
        const auto buffer = pool.Get(request);
        // Rounds the request up to the next multiple of ten: 8 gives 17 / 10 * 10 = 10, and 15
        // gives 20. Each buffer is returned, so the full set of lengths is there for the next
        // request.
        const std::size_t expected = ((static_cast<std::size_t>(request) + 9) / 10) * 10;
        EXPECT_EQ(buffer.size(), expected) << "request " << request;
        pool.Return(buffer);
    }
    EXPECT_EQ(pool.Get(201).size(), 201u);
}

TEST(ByteBufferPool, RejectsNegativeSizes) {
    EXPECT_THROW(fw::ByteBufferPool(-1, 1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::ByteBufferPool(1, -1), fw::ArgumentOutOfRangeError);
    fw::ByteBufferPool pool(1, 1);
    EXPECT_THROW(pool.Get(-5), fw::ArgumentOutOfRangeError);
}

TEST(ByteBufferPool, SharedBetweenThreads) {
    fw::ByteBufferPool pool(64, 8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 200; ++i) {
                // Sizes run from 64 to 575, so threads mix reuse with allocation while each writes
                // into the buffer it holds.
                auto buffer = pool.Get(64 + (i * (t + 1)) % 512);
                buffer[0] = static_cast<std::uint8_t>(t);
                pool.Return(std::move(buffer));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_LE(pool.FreeCount(), 8);
}

}  // namespace
