#include "platform/uikit/InputEventSink.h"

#include <utility>

namespace platform {

namespace {

InputEventSink::Handler& Installed() {
    static InputEventSink::Handler handler;
    return handler;
}

}  // namespace

void InputEventSink::SetHandler(Handler handler) { Installed() = std::move(handler); }

bool InputEventSink::HasHandler() { return static_cast<bool>(Installed()); }

void InputEventSink::Deliver(const InputEvent& event) {
    // A copy, so a handler that replaces itself does not destroy the function it runs in.
    const Handler handler = Installed();
    if (handler) {
        handler(event);
    }
}

}  // namespace platform
