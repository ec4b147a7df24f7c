#pragma once

#include <cstdint>
#include <string>

namespace fw {

// Raises InvalidOperationError when the AL error state holds an error, naming it after the message.
class AlErrorCheck {
public:
    static void Check(const std::string& message);
};

// The same for the ALC error state of the null device.
class AlcErrorCheck {
public:
    static void Check(const std::string& message);
};

}  // namespace fw
