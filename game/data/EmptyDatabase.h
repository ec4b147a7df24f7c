#pragma once

#include <cstdint>

namespace game {

// What every content database offers until its own loader lands: a lazily created singleton whose
// load reads no data file and leaves it empty.
template <typename Database>
class EmptyDatabase {
public:
    static Database& Instance() {
        static Database instance;
        return instance;
    }

    void Load() { loaded_ = true; }
    bool IsLoaded() const noexcept { return loaded_; }
    std::int32_t Count() const noexcept { return 0; }

private:
    bool loaded_ = false;
};

}  // namespace game
