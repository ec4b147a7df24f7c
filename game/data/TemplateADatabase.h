#pragma once

#include "game/data/OneListDatabase.h"
#include "game/data/RecordReader.h"
#include "game/data/TemplateA.h"

namespace game {

// The featured actors' templates, one list in the order of their file; each record is read with its
// position in the list.
class TemplateADatabase : public OneListDatabase<TemplateA> {
public:
    // Reads records with TemplateA::Read unless given another reader.
    explicit TemplateADatabase(RecordReader<TemplateA> readRecord = nullptr);

    static TemplateADatabase& Instance();
};

}  // namespace game
