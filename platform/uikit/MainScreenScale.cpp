/*
 * Holds one process-wide scale in an atomic, 1.0 until set and separate from the scale that Screen
 * keeps.
 */
#include "platform/uikit/MainScreenScale.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<double>& Scale() {
    static std::atomic<double> scale{1.0};
    return scale;
}

}  // namespace

double MainScreenScale::Get() { return Scale().load(); }

void MainScreenScale::Set(double scale) { Scale().store(scale); }

}  // namespace platform
