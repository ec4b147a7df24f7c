#include "tools/contentgen/LanguageTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace contentgen {
namespace {

// Every text the run-modifier board shows is in every sample language: its three prompt and row
// labels (section 3) and each modifier's name and three value descriptions (section 5).
TEST(LanguageTexts, EveryLanguageHoldsTheModifierBoardsTexts) {
    for (std::int32_t language = 0; language < LanguageTexts::LanguageCount; ++language) {
        std::set<std::pair<std::int32_t, std::int32_t>> ids;
        for (const auto& entry : LanguageTexts::Entries(language)) {
            if (!entry.text.empty()) {
                ids.insert({entry.section, entry.id});
            }
        }
        for (const std::int32_t label : {25, 26, 27}) {
            EXPECT_TRUE(ids.contains({3, label})) << language << ": 3/" << label;
        }
        for (std::int32_t modifier = 0; modifier < 11; ++modifier) {
            for (std::int32_t k = 0; k < 4; ++k) {
                const std::int32_t id = 4 * modifier + 60 + k;
                EXPECT_TRUE(ids.contains({5, id})) << language << ": 5/" << id;
            }
        }
    }
}

}  // namespace
}  // namespace contentgen
