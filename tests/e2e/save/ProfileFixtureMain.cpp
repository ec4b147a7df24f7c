// Prepares the private store that the save scenarios start from: an empty store holding one profile,
// written by the versioned profile writer at the product's current format, of a player who has
// finished the guided introduction and has no run in progress. The folder comes from the environment
// as the product reads it ($XDG_DATA_HOME/stonewake); the test runner points it into the build tree.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "platform/storage/PrivateStore.h"
#include "tests/e2e/save/SaveScenarioFiles.h"
#include "tools/writers/ProfileRecordWriter.h"

namespace {

constexpr std::size_t TutorialFinishedFlag = 2;
static_assert(game::PlayerProfile::FileVersion == 30, "the profile writer writes the items up to format 30");

int Run() {
    // The store is emptied first: without a folder of its own the user's real data would go.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome == nullptr || !std::filesystem::path(dataHome).is_absolute()) {
        std::fprintf(stderr, "e2e_profile_fixture: XDG_DATA_HOME must name an absolute folder of the test run\n");
        return 1;
    }
    const platform::PrivateStore store = platform::PrivateStore::Default();
    std::filesystem::remove_all(store.Root());
    std::filesystem::create_directories(store.Root());

    testsupport::ProfileRecordItems items;
    items.StoryFlags[TutorialFinishedFlag] = true;
    const auto bytes = testsupport::WriteProfileRecord(items, game::PlayerProfile::FileVersion);
    game::PlatformServices::SaveLocal(bytes, game::PlatformServices::SlotFileName(game::savedrun::ProfileSlot));
    std::printf("e2e_profile_fixture: %zu bytes of format %d in %s\n", bytes.size(),
                static_cast<int>(game::PlayerProfile::FileVersion), store.Root().c_str());
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "e2e_profile_fixture: %s\n", error.what());
        return 1;
    }
}
