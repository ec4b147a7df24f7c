/*
 * Wraps a stored exception in a framework error that keeps it and quotes its message.
 */
#include "game/core/BackgroundTaskError.h"

namespace game {

// The base class is initialised first, so Describe reads the pointer before it is moved away.
BackgroundTaskError::BackgroundTaskError(std::exception_ptr inner)
    : fw::Error(Describe(inner)), inner_(std::move(inner)) {}

std::string BackgroundTaskError::Describe(const std::exception_ptr& inner) {
    // Rethrowing is how the stored error's type is found; a null pointer or a non-standard
    // exception gets the general text.
    try {
        if (inner) {
            std::rethrow_exception(inner);
        }
    } catch (const std::exception& error) {
        return std::string("a background task failed: ") + error.what();
    } catch (...) {
    }
    return "a background task failed";
}

}  // namespace game
