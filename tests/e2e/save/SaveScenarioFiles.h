#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/storage/PrivateStore.h"

namespace game::savedrun {

// The slot of the platform services that holds the profile (its file is the slot's file).
inline constexpr std::int32_t ProfileSlot = 2;
// The settings file, slot 1.
inline constexpr std::int32_t SettingsSlot = 1;
// The scenario that quits keeps here, beside the saved documents, what the second process must find:
// the room cell the saved run holds and the music volume it chose.
inline constexpr const char* SavedRunFileName = "e2e-saved-run.txt";

struct SavedRunNote {
    std::int32_t RoomX = -1;
    std::int32_t RoomY = -1;
    std::int32_t MusicVolume = -1;
    bool operator==(const SavedRunNote&) const = default;
};

void WriteSavedRunNote(const platform::PrivateStore& store, const SavedRunNote& note);
// None when the file is missing or does not hold three numbers.
std::optional<SavedRunNote> ReadSavedRunNote(const platform::PrivateStore& store);

// Counts the completed writes of one file of the store (the store writes a temporary file and renames
// it over the target, so each write ends with one rename onto the name) through the kernel's file
// events: no write is missed however close two of them come. The folder must exist.
class StoreWriteWatch {
public:
    StoreWriteWatch(const platform::PrivateStore& store, std::string name);
    ~StoreWriteWatch();
    StoreWriteWatch(const StoreWriteWatch&) = delete;
    StoreWriteWatch& operator=(const StoreWriteWatch&) = delete;

    // The writes seen since the watch began.
    std::int32_t Count();

private:
    std::string name_;
    int fd_ = -1;
    std::int32_t count_ = 0;
};

}  // namespace game::savedrun
