/*
 * Holds the single orientation record of the process, built on first use.
 */
#include "framework/host/DisplayOrientationSource.h"

namespace fw {

DisplayOrientationSource& DisplayOrientationSource::Instance() {
    static DisplayOrientationSource instance;
    return instance;
}

}  // namespace fw
