#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/TemplateBDatabase.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/DataFileWriter.h"

namespace testsupport {

// Fills the shared regular actor groups with records that carry only their id and leading flag (one
// group per entry, one record per flag); an empty argument empties the groups.
inline void FillRegularActorFlags(const std::array<std::vector<bool>, 3>& flags) {
    DataFileWriter writer;
    for (const std::vector<bool>& group : flags) {
        writer.List(static_cast<std::int32_t>(group.size()));
        for (const bool flag : group) {
            writer.Fields().WriteBoolean(flag);
        }
    }
    game::TemplateBDatabase& database = game::TemplateBDatabase::Instance();
    database.SetRecordReader([](game::TemplateB& record, fw::BinaryReader& reader, std::int32_t index) {
        record.RecordId = index;
        record.InterfaceFlag = reader.ReadBoolean();
    });
    fw::BinaryReader reader(writer.Payload());
    database.Read(reader);
    database.SetRecordReader(nullptr);
}

// A room actor standing in for a regular actor record (until regular actors are room actors): it keeps
// the record id and where the room placed it.
inline std::shared_ptr<game::RoomActor> StandInRegularActor(const game::TemplateB& record, float x, float y) {
    auto actor = std::make_shared<game::TestRoomActor>();
    actor->recordId = record.RecordId;
    actor->position = fw::Vec2f(x, y);
    return actor;
}

}  // namespace testsupport
