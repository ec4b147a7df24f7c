#pragma once

#include <cstddef>

namespace fw::testsupport {

// Counts the allocations made through operator new while armed, in this test executable.
struct AllocationCounter {
    static void Arm();
    static std::size_t Disarm();
};

}  // namespace fw::testsupport
