#pragma once

namespace game {

// Placeholder until floor generation lands: loading reads no layout file and keeps no parameters.
class FloorLayoutGenerator {
public:
    static FloorLayoutGenerator& Instance() {
        static FloorLayoutGenerator instance;
        return instance;
    }

    void LoadParameters() { loaded_ = true; }
    bool IsLoaded() const noexcept { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace game
