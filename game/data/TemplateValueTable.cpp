#include "game/data/TemplateValueTable.h"

#include "game/data/ListCount.h"

namespace game {

void TemplateValueTable::Read(fw::BinaryReader& reader) {
    HealthThreshold = reader.ReadSingle();
    ClipNumbers.clear();
    Weights.clear();
    ChainLengths.clear();
    RepeatValues.clear();
    ReadList(reader, "threshold table clip list", [&] { ClipNumbers.push_back(reader.ReadInt32()); });
    ReadList(reader, "threshold table weight list", [&] { Weights.push_back(reader.ReadSingle()); });
    ReadList(reader, "threshold table chain list", [&] { ChainLengths.push_back(reader.ReadInt32()); });
    ReadList(reader, "threshold table repeat list", [&] { RepeatValues.push_back(reader.ReadInt32()); });
}

}  // namespace game
