/*
 * Holds the regular actors' templates and hands them out by group and index. Loading fills a
 * temporary database through Read and moves its groups into this one only when the loader has
 * returned, so a throw on the way leaves the old records in use. Both Get overloads and Count go
 * through Group, which checks the group number before the array is indexed.
 */
#include "game/data/TemplateBDatabase.h"

#include <string>
#include <utility>

#include "game/core/ContentNames.h"
#include "game/data/DataFileLoader.h"

namespace game {

namespace {

constexpr const char* What = "regular actor template";

}  // namespace

TemplateBDatabase::TemplateBDatabase(RecordReader<TemplateB> readRecord)
    : readRecord_(ReaderOrOwnRead(std::move(readRecord))) {}

TemplateBDatabase& TemplateBDatabase::Instance() {
    static TemplateBDatabase instance;
    return instance;
}

void TemplateBDatabase::Load() {
    // Published only once the trailer is checked too.
    TemplateBDatabase loaded(readRecord_);
    // The temporary starts with a copy of this database's reader, so a replaced reader is used
    // here too.
    DataFileLoader::Load(ContentNames::TemplateBDataFile, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
    groups_ = std::move(loaded.groups_);
    // Weapons whose shots release regular actors make them from these records.
    TemplateB::RegisterSpawnedActorFunction();
}

void TemplateBDatabase::Read(fw::BinaryReader& reader) {
    std::array<std::vector<std::unique_ptr<TemplateB>>, GroupCount> groups;
    for (auto& group : groups) {
        const std::int32_t count = RecordList<TemplateB>::ReadCount(reader, What);
        group = RecordList<TemplateB>::ReadRecords(reader, count, readRecord_);
    }
    // Publishing waits until all three groups are parsed; in the loop above, a throw in group 2
    // would leave groups 0 and 1 already replaced.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groups_[g].Publish(std::move(groups[g]));
    }
}

const RecordList<TemplateB>& TemplateBDatabase::Group(std::int32_t group) const {
    if (group < 0 || group >= GroupCount) {
        throw fw::IndexOutOfRangeError("regular actor group " + std::to_string(group) + " is not 0-2");
    }
    return groups_[static_cast<std::size_t>(group)];
}

const TemplateB& TemplateBDatabase::Get(std::int32_t group, std::int32_t index) const {
    return Group(group).Get(index, What);
}

TemplateB& TemplateBDatabase::Get(std::int32_t group, std::int32_t index) {
    // The cast only takes back the const added by the inner cast; this overload runs on a
    // non-const database.
    return const_cast<TemplateB&>(static_cast<const TemplateBDatabase&>(*this).Get(group, index));
}

std::int32_t TemplateBDatabase::Count(std::int32_t group) const { return Group(group).Count(); }

void TemplateBDatabase::SetRecordReader(RecordReader<TemplateB> readRecord) {
    readRecord_ = ReaderOrOwnRead(std::move(readRecord));
}

}  // namespace game
