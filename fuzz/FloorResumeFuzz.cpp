// The resume path of a floor from a stored run: the bytes are a run snapshot as a profile file of the
// newest version carries it. A snapshot that reads is restored into the profile as a new run does and
// the floor is started over a small room library (the layout grid, the floor's rooms, each saved
// room's objects, the map and the current room), on a device over the stand-in GL whose content
// answers every sheet with one small texture; when the snapshot does not fit the library, a fresh
// floor is started. Nothing may fail, the floor must be ready in a room, and the stored snapshot must
// come out unchanged.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "framework/content/ResourceAssetManager.h"
#include "fuzz/support/FuzzDevice.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomLibrary.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RoomContentsRecord.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/RoomFileWriter.h"

namespace {

using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;

constexpr std::int32_t StoredVersion = game::RoomContentsRecord::FirstVersionWithParams;

RoomRecordBuilder Template(std::int32_t level, std::int32_t kind, std::int32_t doors = 15) {
    RoomRecordBuilder room(level, 0);
    room.Walls().Doors(doors).Kind(kind);
    if (kind == 8) {
        room.Chest({9, 12});
    }
    room.Spawn(RoomRecordBuilder::Group::SlotsA, game::RoomSpawnEntry{0, 0, 40.0f, 40.0f, 1, 0.0f});
    room.Spawn(RoomRecordBuilder::Group::SlotsA, game::RoomSpawnEntry{kind == 2 ? 2 : 0, 1, 80.0f, 40.0f, 4, 0.0f});
    return room;
}

// Every level's bucket holds an ordinary room with all doors and one room of each special kind; the
// regular actor groups hold two records each.
void SetUpTables() {
    RoomFileWriter::Buckets buckets;
    for (std::size_t level = 0; level < buckets.size(); ++level) {
        const auto l = static_cast<std::int32_t>(level);
        for (const std::int32_t kind : {0, 1, 2, 3, 4, 5, 6, 8, 10, 3, 0}) {
            buckets[level].push_back(Template(l, kind));
        }
    }
    const std::vector<std::uint8_t> payload = RoomFileWriter::Payload(buckets);
    fw::BinaryReader rooms(payload);
    game::RoomLibrary::Instance().Read(rooms);

    testsupport::DataFileWriter actors;
    for (std::int32_t group = 0; group < 3; ++group) {
        actors.List(2);
        actors.Fields().WriteBoolean(false);
        actors.Fields().WriteBoolean(false);
    }
    game::TemplateBDatabase& database = game::TemplateBDatabase::Instance();
    database.SetRecordReader([](game::TemplateB& record, fw::BinaryReader& reader, std::int32_t index) {
        record.RecordId = index;
        record.InterfaceFlag = reader.ReadBoolean();
    });
    fw::BinaryReader reader(actors.Payload());
    database.Read(reader);
    // The records here are bare (no frames, weapons or effects): rooms hold no live actors.
    game::Room::SetActorMakers([](const game::TemplateB&, float, float) { return std::shared_ptr<game::RoomActor>(); },
                               [](const game::TemplateA&) { return std::shared_ptr<game::RoomActor>(); });
    game::GameSettings::Instance().SetTutorialMode(game::PlayerProfile::IntroductionCompleted);
}

// The device and the sprite sheets the floor's rooms and the player load as the floor starts.
struct Environment {
    fuzzsupport::FuzzDevice& device = fuzzsupport::FuzzDevice::Shared();
    std::vector<std::uint8_t> sheet = testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {});

    Environment() {
        const auto content = [this] {
            return std::make_unique<fw::ResourceAssetManager>(device.Services(),
                                                              [this](const std::string&) { return std::any(sheet); });
        };
        game::SpriteAtlasCatalog::Instance().SetUpContent(content(), content(), device.Device().get());
        SetUpTables();
    }
};

bool Fits(const game::RunSnapshot& snapshot, const game::Floor::RoomGrid& rooms) {
    const auto sameSize = [&](const auto& grid) {
        return grid && grid->Width() == rooms.Width() && grid->Height() == rooms.Height();
    };
    return sameSize(snapshot.CellLayerB) && sameSize(snapshot.CellFlags) && sameSize(snapshot.CellContents) &&
           snapshot.RoomX >= 0 && snapshot.RoomY >= 0 && snapshot.RoomX < rooms.Width() &&
           snapshot.RoomY < rooms.Height() && rooms.At(snapshot.RoomX, snapshot.RoomY) != nullptr;
}

std::vector<std::uint8_t> Bytes(const game::RunSnapshot& snapshot) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Environment environment;
    game::RunSnapshot snapshot;
    fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
    try {
        snapshot.Read(reader, StoredVersion);
    } catch (const fw::Error&) {
        return 0;
    }
    // As a run begins from a stored one: the profile takes the run's fields back, then the floor starts.
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.RunMarkers.assign(2, false);
    profile.Snapshot = snapshot;
    profile.HasSavedRun = true;
    profile.RestoreRunSnapshot();

    game::Floor& floor = game::Floor::Instance();
    floor.StartFloor();
    if (!floor.IsReady() || floor.CurrentRoom() == nullptr) {
        std::abort();
    }
    // A resumed floor that fits the stored one stands in the stored room.
    if (floor.resumedFloor && Fits(snapshot, *floor.rooms) &&
        (floor.currentRoomX != snapshot.RoomX || floor.currentRoomY != snapshot.RoomY)) {
        std::abort();
    }
    // Compared as stored bytes: a mutated snapshot may hold NaNs, which never compare equal.
    if (Bytes(profile.Snapshot) != Bytes(snapshot)) {
        std::abort();
    }
    return 0;
}
