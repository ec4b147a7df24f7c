#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/InteractiveObject.h"

namespace game {

namespace {

// Whether a stored run brings the room back as it was left rather than as it was generated.
bool KeepsContents(const Room& room) {
    switch (room.Kind()) {
        case 0:
        case 2:
        case 3: return room.IsCleared();
        case 5:
        case 9: return true;
        case 6: return room.DeviceStateA() != 0;
        case 8: return !room.IsFeatureCReady();
        default: return false;
    }
}

// The objects of a room still there, by identifier and position; an objects room (kind 5) keeps
// each object's offer as well. An empty slot and an object that is gone stay as identifier -1.
RoomContentsRecord SaveObjects(const Room::ObjectList& objects, bool withOffers) {
    RoomContentsRecord record(static_cast<std::int32_t>(objects.size()));
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const InteractiveObject* object = objects[k].get();
        if (object == nullptr || object->IsFinished()) {
            record.EntryKinds[k] = -1;
            continue;
        }
        record.EntryKinds[k] = object->Kind();
        record.EntryPositions[k] = object->Position();
        if (!withOffers) {
            continue;
        }
        record.EntryValues[k] = object->AlternativeIndex();
        record.EntryParamA[k] = object->RerollCount();
        record.EntryParamB[k] = object->Option1();
        record.EntryParamC[k] = object->Option2();
        record.EntryParamD[k] = object->Option3();
        record.EntryLists[k] = object->Alternatives();
        // The three option lists are one list of triples: the record holds them together and of one
        // length or not at all, so a mismatched set is not kept (it could not be written).
        const auto& a = object->AltOptions1();
        const auto& b = object->AltOptions2();
        const auto& c = object->AltOptions3();
        if (a && b && c && a->size() == b->size() && a->size() == c->size()) {
            record.EntryTriplesA[k] = a;
            record.EntryTriplesB[k] = b;
            record.EntryTriplesC[k] = c;
        }
    }
    return record;
}

void CaptureFloor(RunSnapshot& snapshot, const Floor& floor) {
    const auto& rooms = floor.Rooms();
    const auto& mapCells = floor.MapCells();
    if (!rooms || !mapCells) {
        snapshot.RoomX = -1;
        snapshot.RoomY = -1;
        return;
    }
    const fw::Vec2f start = floor.LastSafePosition();
    snapshot.StartX = start.X;
    snapshot.StartY = start.Y;
    snapshot.RoomX = floor.CurrentRoomX();
    snapshot.RoomY = floor.CurrentRoomY();

    const std::int32_t width = rooms->Width();
    const std::int32_t height = rooms->Height();
    CellGrid<std::int32_t> layerA(width, height);
    CellGrid<std::int32_t> layerB(width, height);
    CellGrid<bool> flags(width, height);
    CellGrid<std::int32_t> layerC(width, height);
    CellGrid<std::optional<RoomContentsRecord>> contents(width, height);
    snapshot.FloorValue0 = snapshot.FloorValue1 = snapshot.FloorValue2 = snapshot.FloorValue3 = -1;
    snapshot.FloorValue4 = snapshot.FloorValue5 = snapshot.FloorValue8 = snapshot.FloorValue9 = -1;
    snapshot.FloorFlag = false;

    // When several rooms answer one search, the one visited last (j outer, i inner) wins.
    for (std::int32_t j = 0; j < height; ++j) {
        for (std::int32_t i = 0; i < width; ++i) {
            const Room* room = rooms->At(i, j).get();
            layerA.At(i, j) = room != nullptr ? room->TemplateIndex() : -1;
            layerB.At(i, j) = mapCells->At(i, j);
            if (room == nullptr) {
                continue;
            }
            if (room->FeatureBCellX() >= 0 && room->FeatureBCellY() >= 0) {
                snapshot.FloorValue4 = i;
                snapshot.FloorValue5 = j;
                snapshot.FloorValue6 = room->FeatureBCellX();
                snapshot.FloorValue7 = room->FeatureBCellY();
                snapshot.FloorFlag = room->FeatureBKind() == 0;
            }
            if (room->FeatureACellX() >= 0 && room->FeatureACellY() >= 0) {
                snapshot.FloorValue8 = i;
                snapshot.FloorValue9 = j;
                snapshot.FloorValue10 = room->FeatureACellX();
                snapshot.FloorValue11 = room->FeatureACellY();
            }
            layerC.At(i, j) = room->EncounterValue();
            if (room->Kind() == 5 && room->SubKind() == 2) {
                snapshot.FloorValue0 = i;
                snapshot.FloorValue1 = j;
            } else if (room->Kind() == 5 && room->SubKind() == 1) {
                snapshot.FloorValue2 = i;
                snapshot.FloorValue3 = j;
            }
            const bool keeps = KeepsContents(*room);
            flags.At(i, j) = keeps;
            if (keeps && room->Objects()) {
                contents.At(i, j) = SaveObjects(*room->Objects(), room->Kind() == 5);
            }
        }
    }
    snapshot.CellLayerA = std::move(layerA);
    snapshot.CellLayerB = std::move(layerB);
    snapshot.CellFlags = std::move(flags);
    snapshot.CellLayerC = std::move(layerC);
    snapshot.CellContents = std::move(contents);
}

template <typename T>
void RestoreScalar(T& to, const T& from) {
    to = from;
}

// The run arrays are restored on their own (RestoreRunArray).
template <typename T>
void RestoreScalar(std::vector<T>&, const std::vector<T>&) {}

// A stored array cut or padded to the profile's length, so that the rules indexing it by flag,
// entry or group record stay within it; an empty one (an array the run did not have) changes nothing.
template <typename T>
void RestoreRunArray(std::vector<T>& to, const std::vector<T>& from, std::size_t length, T padding) {
    if (from.empty()) {
        return;
    }
    std::vector<T> fitted(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(length, from.size())));
    fitted.resize(length, padding);
    to = std::move(fitted);
}

}  // namespace

void PlayerProfile::CaptureRunSnapshot() {
    // Built aside and stored at the end, so that the stored run is replaced whole or not at all.
    RunSnapshot snapshot;
    CaptureFloor(snapshot, Floor::Instance());
#define STONEWAKE_CAPTURE_RUN_FIELD(type, name) snapshot.name = name;
    STONEWAKE_RUN_FIELDS(STONEWAKE_CAPTURE_RUN_FIELD)
#undef STONEWAKE_CAPTURE_RUN_FIELD
    Snapshot = std::move(snapshot);
}

void PlayerProfile::RestoreRunSnapshot() {
#define STONEWAKE_RESTORE_RUN_FIELD(type, name) RestoreScalar(name, Snapshot.name);
    STONEWAKE_RUN_FIELDS(STONEWAKE_RESTORE_RUN_FIELD)
#undef STONEWAKE_RESTORE_RUN_FIELD
    RestoreRunArray(LevelEntries, Snapshot.LevelEntries, static_cast<std::size_t>(LevelEntryCount), 0u);
    RestoreRunArray(RunFlagLevels, Snapshot.RunFlagLevels, static_cast<std::size_t>(RunFlagCount), -1);
    RestoreRunArray(RunMarkers, Snapshot.RunMarkers, RunMarkers.size(), false);
}

void PlayerProfile::DeductSnapshotHealth() noexcept {
    if (Snapshot.Health > 1) {
        --Snapshot.Health;
    }
}

}  // namespace game
