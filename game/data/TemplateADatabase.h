#pragma once

#include <cstdint>

namespace game {

// Placeholder until the content databases land: loading reads no data file and leaves the database
// empty.
class TemplateADatabase {
public:
    static TemplateADatabase& Instance() {
        static TemplateADatabase instance;
        return instance;
    }

    void Load() { loaded_ = true; }
    bool IsLoaded() const noexcept { return loaded_; }
    std::int32_t Count() const noexcept { return 0; }

private:
    bool loaded_ = false;
};

}  // namespace game
