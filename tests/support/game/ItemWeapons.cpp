/*
 * Fills or empties the shared weapon database by feeding it a small in-memory stream through its
 * normal read path. A temporary record reader supplies the values, so the stream needs only a
 * count and one filler byte per record.
 */
#include "tests/support/game/ItemWeapons.h"

#include <algorithm>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/ConstantTables.h"

namespace testsupport {

namespace {

// Reads count records through a reader that sets the values, like a data file of them.
void ReadRecords(std::int32_t count, const ItemValues& values) {
    game::WeaponTemplateDatabase& weapons = game::WeaponTemplateDatabase::Instance();
    weapons.SetRecordReader([values](game::WeaponTemplate& record, fw::BinaryReader& reader, std::int32_t) {
        // Consumes the record's filler byte, which keeps the reader in step with the stream.
        reader.ReadByte();
        record.Count = values.count;
        record.Amount = values.amount;
        record.Interval = values.interval;
        record.EquipSound = values.equipSound;
        record.Groups.resize(1);
    });
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    writer.WriteInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        writer.WriteByte(0);
    }
    fw::BinaryReader reader(bytes);
    weapons.Read(reader);
    weapons.SetRecordReader(nullptr);
}

}  // namespace

void LoadItemWeapons(const ItemValues& values) {
    const std::span<const std::int32_t> table = game::ConstantTables::Instance().GetWeaponTemplateTable();
    // Table entries serve as record indices, so a largest entry of 7 needs 8 records, 0 to 7. The
    // table must not be empty, because the maximum is dereferenced.
    ReadRecords(*std::max_element(table.begin(), table.end()) + 1, values);
}

void ClearItemWeapons() { ReadRecords(0, {}); }

}  // namespace testsupport
