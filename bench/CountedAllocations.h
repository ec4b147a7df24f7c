#pragma once

// Counts every heap allocation of the program, so that a benchmark can read a frame's allocations
// from allocations. The global allocation operators are replaced here: include this header from one
// source file of a benchmark program only.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace benchsupport {

inline std::atomic<std::int64_t> allocations{0};

}  // namespace benchsupport

// Each operator is kept out of line: inlined into a caller, the optimiser would pair malloc with
// operator delete, or operator new with free, and warn of a mismatch the replacement makes sound.
[[gnu::noinline]] void* operator new(std::size_t size) {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The GL driver allocates without exceptions; its blocks come back through the delete below too.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
