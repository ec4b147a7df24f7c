// Seeds of the input bindings' harnesses: the pad record of the bindings slot and the key-bindings
// file, written by the content tools' writers (defaults, a custom table, a record cut short).
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/InputBindingsWriter.h"

FUZZ_SEEDS(PadBindingsFuzz) {
    seeds.Add("defaults", testsupport::WritePadBindingsRecord(testsupport::DefaultPadCodes));
    std::array<std::int32_t, 12> custom = testsupport::DefaultPadCodes;
    custom[4] = 7;
    custom[8] = 15;
    custom[11] = 99;
    seeds.Add("custom-v3", testsupport::WritePadBindingsRecord(custom, 3));
    std::vector<std::uint8_t> cut = testsupport::WritePadBindingsRecord(custom);
    cut.resize(30);
    seeds.Add("cut-short", cut);
}

FUZZ_SEEDS(KeyBindingsFuzz) {
    seeds.Add("defaults", testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields));
    std::array<testsupport::KeyBindingFields, 12> custom = testsupport::DefaultKeyFields;
    custom[0] = {0, 219, 4};
    custom[5] = {1, 65, 4};
    custom[7] = {2, 101, 4};
    custom[9] = {1, 65, 9};
    seeds.Add("custom", testsupport::WriteKeyBindingsFile(custom));
    custom[3] = {0, 7, 4};
    seeds.Add("unknown-key", testsupport::WriteKeyBindingsFile(custom));
}
