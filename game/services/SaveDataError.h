#pragma once

#include "framework/base/Errors.h"

namespace game {

// Saved progress whose counts or sizes do not fit the bytes it holds (a damaged or foreign file).
class SaveDataError : public fw::GeneralError {
public:
    using fw::GeneralError::GeneralError;
};

}  // namespace game
