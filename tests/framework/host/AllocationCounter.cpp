/*
 * Replaces the global allocation operators of the executable so that tests can count allocations
 * between Arm and Disarm. Both forms of new go through one helper that bumps an atomic counter
 * while the flag is set, and each delete here uses std::free to match the malloc behind it.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace fw::testsupport {
namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    if (armed.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would be thrown here as a failure, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void AllocationCounter::Arm() {
    allocations.store(0);
    armed.store(true);
}

std::size_t AllocationCounter::Disarm() {
    armed.store(false);
    return allocations.load();
}

}  // namespace fw::testsupport

void* operator new(std::size_t size) { return fw::testsupport::Allocate(size); }
void* operator new[](std::size_t size) { return fw::testsupport::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
