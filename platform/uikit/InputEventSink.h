#pragma once

#include <functional>

#include "platform/uikit/InputEvent.h"

namespace platform {

// Where display drivers deliver input events; the game's input layer installs the handler when
// its platform is built. Without a handler events are dropped. Main thread only.
class InputEventSink {
public:
    using Handler = std::function<void(const InputEvent&)>;

    static void SetHandler(Handler handler);
    static bool HasHandler();
    static void Deliver(const InputEvent& event);
};

}  // namespace platform
