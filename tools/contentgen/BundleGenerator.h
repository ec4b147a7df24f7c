#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Writes the sample bundle below a folder: the 46 sprite sheets, the three fonts with their pages,
// the twelve language files, the five data tables, the room file and the two sound banks, named as the
// game looks them up.
class BundleGenerator {
public:
    static constexpr float MainFontPixels = 32.0f;
    static constexpr float AuxiliaryFontPixels = 24.0f;
    static constexpr std::int32_t FontPageSize = 512;
    // Effects of the effect table: one small two-frame effect for every number the game spawns by
    // number, the highest being the door's sparkle (171).
    static constexpr std::int32_t EffectCount = 172;

    // Everything, one sheet at a time.
    static void Generate(const std::string& bundleDir, const std::string& ttfPath);
    // One sheet as an LZ4-compressed texture asset.
    static void WriteSheet(const std::string& bundleDir, std::int32_t set, std::int32_t index);
    // Every sheet of every atlas set, on up to MaxSheetWorkers threads.
    static void WriteSheets(const std::string& bundleDir);
    static constexpr unsigned MaxSheetWorkers = 4;
    static void WriteFonts(const std::string& bundleDir, const std::vector<std::uint8_t>& ttf);
    static void WriteLanguages(const std::string& bundleDir);
    // The five content databases' files, each written through its record writers (a database whose
    // records have no writer yet holds none), then read back and checked by DataValidator.
    static void WriteData(const std::string& bundleDir);
    // The room file (SampleRooms), read back through the game's load of it and checked for floor
    // generation against the actor tables of the bundle (written by WriteData).
    static void WriteRooms(const std::string& bundleDir);

    // Every character the fonts must cover: every generated text, the roll's texts, printable ASCII
    // and the placeholder text, in ascending order.
    static std::u32string Charset();

    static std::vector<std::uint8_t> ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace contentgen
