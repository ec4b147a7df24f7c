#pragma once

// The device provider lives with the tools, so that benchmarks and fuzz harnesses share it without
// reaching into tests/.
#include "tools/harness/DeviceProvider.h"
