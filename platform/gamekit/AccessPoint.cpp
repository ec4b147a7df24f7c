/*
 * Hands out one process-wide access point, created on first use.
 */
#include "platform/gamekit/AccessPoint.h"

namespace platform {

AccessPoint& AccessPoint::Shared() {
    static AccessPoint accessPoint;
    return accessPoint;
}

}  // namespace platform
