// Seeds of the effect binary and the game's own formats (bitmap fonts, language files).
#include <string>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/TestEffects.h"
#include "tools/writers/EffectWriter.h"
#include "tools/writers/FontFileWriter.h"
#include "tools/writers/LanguageFileWriter.h"

// Writes one sample effect, a two-page font and a small language table through the content tools'
// writers, the last in both its built and its bare payload form.
FUZZ_SEEDS(EffectBinaryFuzz) {
    seeds.Add("sample.effect", testsupport::WriteEffectBinary(testsupport::SampleEffectLayout(0x5EED)));
}

FUZZ_SEEDS(GameFontFuzz) {
    using testsupport::FontFileWriter;
    FontFileWriter::Common common;
    common.pageCount = 2;
    FontFileWriter::Char a;
    a.id = 'A';
    a.width = 8;
    a.height = 10;
    a.advance = 9;
    // Copies the size and advance of A, so only the id, position and page differ.
    FontFileWriter::Char v = a;
    v.id = 'V';
    v.x = 8;
    v.page = 1;
    FontFileWriter font;
    // The two page names match pageCount, and V's page 1 is the last valid index.
    font.AddInfo({}).AddCommon(common).AddPages({"font_0", "font_1"}).AddChars({a, v}).AddKerning({{'A', 'V', -1}});
    seeds.Add("font.fnt", font.Bytes());
}

FUZZ_SEEDS(GameLanguageFuzz) {
    using testsupport::LanguageFileWriter;
    // The first numbers skip 1 and the last text needs multi-byte UTF-8.
    const LanguageFileWriter file =
        LanguageFileWriter::FromEntries(3, {{0, 0, "Start"}, {0, 2, "Options"}, {2, 1, "Ünïcödé ✓"}});
    seeds.Add("language.gz", file.Build());
    seeds.Add("language.bin", file.Payload());
}
