/*
 * Builds a complete content bundle in a folder: data tables, language files, audio banks, fonts
 * and sprite sheets. Sample builders supply the records, writers turn them into bytes, and every
 * file made here goes to disk through one write function that replaces its target in a single
 * step. The data tables depend on each other by record count, so they are built in a chain, and
 * the rooms are loaded back against the tables already on disk. The sheets are independent of each
 * other and are painted by several threads. Failures travel as exceptions to the caller.
 */
#include "tools/contentgen/BundleGenerator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "framework/base/Utf8.h"
#include "framework/content/AssetManager.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/interface/UiManager.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/writers/FloorLayoutWriter.h"
#include "tools/writers/RoomFileWriter.h"
#include "tools/contentgen/ActorTablesScope.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/BankGenerator.h"
#include "tools/contentgen/BundleRootScope.h"
#include "tools/contentgen/FontBaker.h"
#include "tools/contentgen/LanguageTexts.h"
#include "tools/contentgen/SampleFeaturedActors.h"
#include "tools/contentgen/SampleProjectiles.h"
#include "tools/contentgen/SampleRegularActors.h"
#include "tools/contentgen/SampleRooms.h"
#include "tools/contentgen/SampleWeapons.h"
#include "tools/contentgen/WeaponTablesScope.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {

namespace {

namespace names = game::ContentNames;
using testsupport::AssetWriter;

std::string AssetPath(const std::string& bundleDir, const std::string& assetName) {
    return bundleDir + "/" + names::ContentRoot + "/" + assetName + fw::AssetManager::AssetFileExtension;
}

// Wraps one square image as an uncut texture asset with a single level. The pixels are taken by
// value so that a temporary, such as a freshly painted sheet, can be moved all the way in; a
// caller that passes a stored image pays for one copy.
std::vector<std::uint8_t> TextureAsset(std::int32_t size, std::vector<std::uint8_t> pixels) {
    AssetWriter::Container container;
    container.compression = AssetWriter::Compression::Lz4;
    // Moved in, not listed in braces: an initialiser list would copy the whole image.
    std::vector<std::vector<std::uint8_t>> levels;
    levels.push_back(std::move(pixels));
    return AssetWriter::BuildTexture2DAsset(0, size, size, levels, container);
}

// Writes the font description and then one texture per page. Pages are numbered from 0 in the
// order the baker returned them, and the asset name carries that number.
void WriteFont(const std::string& bundleDir, const std::string& fontName, const BakedFont& font) {
    BundleGenerator::WriteFile(bundleDir + "/" + names::FontFilePath(fontName), font.file);
    for (std::size_t p = 0; p < font.pages.size(); ++p) {
        BundleGenerator::WriteFile(AssetPath(bundleDir, names::FontPageName(fontName, static_cast<std::int32_t>(p))),
                                   TextureAsset(font.pageSize, font.pages[p]));
    }
}

}  // namespace

std::vector<std::uint8_t> BundleGenerator::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Stream buffer iterators hand over raw bytes; formatted reading would skip those that look
    // like white space. An empty file gives an empty vector, not an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BundleGenerator::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Does nothing for folders that already exist, so the sheet workers can call this for the same
    // folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Written beside and renamed, so an interrupted run never leaves a half file under the name.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A full disk may show only when buffered bytes are pushed out, so the flush has to
        // succeed before the rename. On failure the file under the real name is still the previous
        // one.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    // The inner block has closed the stream by now, which some platforms require before a file can
    // be renamed. An existing target is replaced.
    std::filesystem::rename(temporary, path);
}

// Each pair of set and index has its own asset name, and nothing is shared between calls, so
// different sheets can be written at the same time.
void BundleGenerator::WriteSheet(const std::string& bundleDir, std::int32_t set, std::int32_t index) {
    WriteFile(AssetPath(bundleDir, names::AtlasSheetName(set, index)),
              TextureAsset(SheetPainter::SheetSize, SheetPainter::Paint(set, index)));
}

// Collects every character the fonts must be able to draw. The set removes duplicates and keeps
// the characters in ascending code order, so the same texts give the same string whatever order
// they are visited in. A fixed text drawn by the game but not gathered here can end up without a
// glyph.
std::u32string BundleGenerator::Charset() {
    std::set<char32_t> characters;
    // Printable ASCII goes in whether or not a text uses it, so digits and punctuation put
    // together at run time have glyphs.
    for (char32_t c = 32; c <= 126; ++c) {
        characters.insert(c);
    }
    for (const std::string& text : LanguageTexts::AllTexts()) {
        for (const char32_t c : fw::utf8::Decode(text)) {
            characters.insert(c);
        }
    }
    for (const char32_t c : fw::utf8::Decode(game::TextTables::PlaceholderText)) {
        characters.insert(c);
    }
    // The scrolling roll's own texts, which no language table holds.
    for (const char* line : game::ContentNames::RollLines) {
        for (const char32_t c : fw::utf8::Decode(line)) {
            characters.insert(c);
        }
    }
    for (const game::ContentNames::RollRow& row : game::ContentNames::RollRows) {
        for (const char* text : {row.label, row.value}) {
            for (const char32_t c : fw::utf8::Decode(text)) {
                characters.insert(c);
            }
        }
    }
    // The counters' and times' fixed texts, drawn in every language.
    for (const char* text : game::UiManager::FixedTexts) {
        for (const char32_t c : fw::utf8::Decode(text)) {
            characters.insert(c);
        }
    }
    return std::u32string(characters.begin(), characters.end());
}

void BundleGenerator::WriteFonts(const std::string& bundleDir, const std::vector<std::uint8_t>& ttf) {
    const std::u32string charset = Charset();
    // The main font holds printable ASCII; its appended font the rest, so the game's merge of the
    // two is exercised by real content.
    std::u32string ascii;
    std::u32string rest;
    // Every character lands in exactly one half: A (65) goes to the main font and é (233) to the
    // appended one. Both halves stay sorted because the charset is.
    for (const char32_t c : charset) {
        (c <= 126 ? ascii : rest).push_back(c);
    }
    // The auxiliary font stands alone and takes the whole charset. The two main fonts below share
    // one pixel size, as their glyphs appear side by side once merged.
    WriteFont(bundleDir, names::AuxiliaryFontName,
              BakeFont(ttf, AuxiliaryFontPixels, charset, FontPageSize, "DejaVu Sans", true));
    WriteFont(bundleDir, names::MainFontName, BakeFont(ttf, MainFontPixels, ascii, FontPageSize, "DejaVu Sans", true));
    WriteFont(bundleDir, names::MainFontAppendName,
              BakeFont(ttf, MainFontPixels, rest, FontPageSize, "DejaVu Sans", false));
}

void BundleGenerator::WriteLanguages(const std::string& bundleDir) {
    for (std::int32_t l = 0; l < LanguageTexts::LanguageCount; ++l) {
        WriteFile(bundleDir + "/" + names::LanguageFilePath(l), LanguageTexts::BuildFile(l));
    }
}

// Writes the data tables in order of dependence: the projectile count limits what weapons may
// refer to, and the weapon count does the same for regular actors. Changing a builder to return
// fewer records therefore affects the tables after it. With no projectiles the weapon table would
// be empty too.
void BundleGenerator::WriteData(const std::string& bundleDir) {
    // The projectiles, weapons and actors name no effects of their own; the effect table holds the
    // effects the game spawns by number (sparks, dust, the door's sparkle, ...).
    constexpr std::int32_t effectCount = 0;
    const std::vector<game::ProjectileTemplate> projectiles = SampleProjectiles::Build(effectCount);
    const auto projectileCount = static_cast<std::int32_t>(projectiles.size());
    // The table size comes from the class constant, not from the zero count above, which only
    // tells the builders that they have no effects to refer to. All records are alike.
    const std::vector<game::Effect> effects(static_cast<std::size_t>(EffectCount),
                                            testsupport::EffectRecordWriter::Simple(2, 0.05f));
    WriteFile(bundleDir + "/" + names::EffectDataFile,
              game::GzipInputStream::Compress(testsupport::EffectRecordWriter::Table(effects)));
    WriteFile(bundleDir + "/" + names::ProjectileDataFile,
              game::GzipInputStream::Compress(SampleProjectiles::Payload(projectiles)));
    const std::vector<game::WeaponTemplate> weapons = SampleWeapons::Build(projectileCount, effectCount);
    WriteFile(bundleDir + "/" + names::WeaponDataFile, game::GzipInputStream::Compress(SampleWeapons::Payload(weapons)));
    WriteFile(bundleDir + "/" + names::TemplateBDataFile,
              game::GzipInputStream::Compress(SampleRegularActors::Payload(
                  SampleRegularActors::Build(static_cast<std::int32_t>(weapons.size()), effectCount))));
    WriteFile(bundleDir + "/" + names::TemplateADataFile,
              game::GzipInputStream::Compress(SampleFeaturedActors::Payload(SampleFeaturedActors::Build())));
    // The built-in floor-layout parameters, so that a shipped file changes nothing.
    WriteFile(bundleDir + "/" + names::FloorLayoutFile, testsupport::FloorLayoutWriter::Build({}));
    // The rooms come after the weapon and actor files because their check loads those tables from
    // this folder. The check of the whole bundle follows once every data file is in place.
    WriteRooms(bundleDir);
    DataValidator::CheckBundle(bundleDir);
}

void BundleGenerator::WriteRooms(const std::string& bundleDir) {
    WriteFile(bundleDir + "/" + names::RoomLibraryFile, testsupport::RoomFileWriter::Build(SampleRooms::Build()));
    // Read back as the game loads it, into a library of its own.
    const BundleRootScope root(bundleDir);
    const WeaponTablesScope tables;
    const ActorTablesScope actors;
    game::RoomLibrary library;
    library.Load();
    // Runs the layout generator's own check on the loaded library, so the rooms are judged as read
    // from the file and not as built in memory.
    game::FloorLayoutGenerator::CheckLibrary(library);
}

// The data comes first, so a table that fails its checks stops the run before the slow painting
// starts. The fonts take their characters from the text tables in memory and not from the written
// language files.
void BundleGenerator::Generate(const std::string& bundleDir, const std::string& ttfPath) {
    WriteData(bundleDir);
    WriteLanguages(bundleDir);
    BankGenerator::WriteBanks(bundleDir);
    WriteFonts(bundleDir, ReadFile(ttfPath));
    WriteSheets(bundleDir);
}

// Lists every sheet of the catalogue first, then lets the workers draw from that list through one
// shared counter. No worker owns a fixed share, so a few slow sheets do not leave the others idle.
void BundleGenerator::WriteSheets(const std::string& bundleDir) {
    std::vector<std::pair<std::int32_t, std::int32_t>> sheets;
    for (std::int32_t set = 0; set < game::SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < game::SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)];
             ++index) {
            sheets.emplace_back(set, index);
        }
    }
    // The sheets are independent and painting them is most of the generator's time (it runs in every
    // clean build): a few workers take them in turn. The first failure is raised once all have stopped.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, MaxSheetWorkers);
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        // The atomic increment returns the old value, so no two workers get the same index. Each
        // worker ends when its index reaches the list size.
        for (std::size_t i = next++; i < sheets.size(); i = next++) {
            try {
                WriteSheet(bundleDir, sheets[i].first, sheets[i].second);
            } catch (...) {
                // An exception leaving a thread's function would end the process, so it is stored
                // instead. The lock lets only the first failure in; later ones are dropped.
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                // Moves the counter to the end, so the other workers finish the sheet they are on
                // and take no more.
                next = sheets.size();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker as well: four workers mean three new
    // threads. With one worker no thread is started and the sheets are painted in list order.
    for (unsigned w = 1; w < workers; ++w) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Read without the lock, which is sound only after the joins: no worker can still be storing a
    // failure.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace contentgen
