#pragma once

#include "framework/base/Errors.h"

namespace game {

// A game data file whose table is not what its reader expects: a negative record count, or a record
// that cannot be read. Damaged compression is a GzipDataError, a file that ends early an
// EndOfDataError.
class DataFileError : public fw::GeneralError {
public:
    using fw::GeneralError::GeneralError;
};

}  // namespace game
