/*
 * Turns a pending OpenAL or ALC error code into an InvalidOperationError that starts with the
 * caller's message.
 */
#include "framework/audio/AlErrorCheck.h"

#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlContextApi.h"
#include "framework/base/Errors.h"

namespace fw {

void AlErrorCheck::Check(const std::string& message) {
    // Reading the code also clears it in OpenAL, so each error is reported by one check only.
    const std::int32_t code = OpenAlApi::GetError();
    if (code != 0) {
        throw InvalidOperationError(message + " - " + OpenAlApi::GetErrorText(code) + ".");
    }
}

void AlcErrorCheck::Check(const std::string& message) {
    const std::int32_t code = OpenAlContextApi::GetError();
    if (code != 0) {
        throw InvalidOperationError(message + " - ALC error " + std::to_string(code) + ".");
    }
}

}  // namespace fw
