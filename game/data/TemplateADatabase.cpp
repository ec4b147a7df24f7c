#include "game/data/TemplateADatabase.h"

#include <utility>

#include "game/core/ContentNames.h"

namespace game {

TemplateADatabase::TemplateADatabase(RecordReader<TemplateA> readRecord)
    : OneListDatabase(ContentNames::TemplateADataFile, "featured actor template", std::move(readRecord)) {}

TemplateADatabase& TemplateADatabase::Instance() {
    static TemplateADatabase instance;
    return instance;
}

}  // namespace game
