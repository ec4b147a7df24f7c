#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"

namespace contentgen {

// The game's regular and featured actor tables loaded from the bundle for the length of a scope, as the
// start-up load has them before the rooms (the room library is checked against them); emptied again at
// the end, because this process holds no tables of its own.
class ActorTablesScope {
public:
    ActorTablesScope() {
        game::TemplateBDatabase::Instance().Load();
        game::TemplateADatabase::Instance().Load();
    }
    ~ActorTablesScope() {
        const std::vector<std::uint8_t> noGroups(12, 0);  // three lists of no records
        fw::BinaryReader regular(noGroups);
        game::TemplateBDatabase::Instance().Read(regular);
        const std::vector<std::uint8_t> noRecords(4, 0);
        fw::BinaryReader featured(noRecords);
        game::TemplateADatabase::Instance().Read(featured);
    }
    ActorTablesScope(const ActorTablesScope&) = delete;
    ActorTablesScope& operator=(const ActorTablesScope&) = delete;
};

}  // namespace contentgen
