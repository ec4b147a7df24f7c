#pragma once

namespace game {

// Hit-stop timer. Placeholder until the impact feedback lands: it holds the fields the game object
// resets at content load; no hit-stop is ever started.
class SmallSingletonC {
public:
    static SmallSingletonC& Instance() {
        static SmallSingletonC instance;
        return instance;
    }

    float Timer = 0.0f;
    float SelectedFreeze = 0.0f;
    float SelectedSlow = 0.0f;
};

}  // namespace game
