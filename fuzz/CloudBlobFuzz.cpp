// Downloaded saved-game data from arbitrary bytes, taken by the platform services over local slot
// files. Whatever the bytes, the synchronisation settles on the local files or on the unpacked
// slots (or waits for the player's choice), nothing reads past the data, and data that unpacks
// packs back to the same bytes.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "framework/host/AlertDialog.h"
#include "game/services/PlatformServices.h"
#include "platform/storage/PrivateStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "stonewake-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        abort();
    }
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const platform::PrivateStore store = platform::PrivateStore::Default();
    const std::uint8_t settings[] = {'s', 'e', 't'};
    const std::uint8_t profile[] = {1, 2, 3, 4};
    store.Write(game::PlatformServices::SlotFileName(1), settings);
    store.Write(game::PlatformServices::SlotFileName(2), profile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto unpacked = game::PlatformServices::UnpackSlots(bytes);
    if (unpacked && game::PlatformServices::PackSlots(*unpacked) != game::PlatformServices::Bytes(data, data + size)) {
        abort();
    }
    game::PlatformServices services;
    services.ApplyCloudBlob(bytes);
    const bool asking = fw::AlertDialog::IsOpen();
    if (asking) {
        fw::AlertDialog::Cancel(std::nullopt);
        services.Update(false);
    }
    if (services.IsSyncPending() || (!unpacked && services.GetSlot2Data() != game::PlatformServices::Bytes{1, 2, 3, 4})) {
        abort();
    }
    return 0;
}
