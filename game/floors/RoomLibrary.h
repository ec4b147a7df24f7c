#pragma once

namespace game {

// Placeholder until the room library lands: loading reads no room file and leaves the library empty.
class RoomLibrary {
public:
    static RoomLibrary& Instance() {
        static RoomLibrary instance;
        return instance;
    }

    void Load() { loaded_ = true; }
    bool IsLoaded() const noexcept { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace game
