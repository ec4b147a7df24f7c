/*
 * Stands in for the game's content by writing loads and unloads to a shared trace and answering
 * lookups from public fields that the test fills. The two sides are separate: a traced load puts
 * nothing into textures, and a lookup leaves no trace entry. The trace is borrowed, so it must
 * outlive this object.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/core/CoreContentSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// The atlas catalog and text tables as the flow sees them: loads are traced (and can fail or be
// held); GetTexture answers the textures a test put in.
class FakeCoreContentSeam final : public game::CoreContentSeam {
public:
    explicit FakeCoreContentSeam(SeamTrace& trace) : trace_(&trace) {}

    // Keyed by index first, then set.
    std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<fw::Texture2DObject>> textures;
    fw::IntRect solidTexel1{2047, 2047, 1, 1};
    fw::PackedColor darkColour = fw::PackedColor::FromRgbaBytes(31, 24, 51, 255);
    std::shared_ptr<game::TextRenderer> font;

    void SetUpAtlas(fw::ServiceRegistry*, const std::string& assetRoot, fw::RenderDevice*) override {
        trace_->Record("SetUpAtlas " + assetRoot);
    }
    // The arguments become part of the entry: index 3 in set 1 is recorded as "EnsureTexture 3 1".
    void EnsureTexture(std::int32_t index, std::int32_t set) override {
        trace_->Record("EnsureTexture " + std::to_string(index) + " " + std::to_string(set));
    }
    // A pair the test did not add answers null, even after EnsureTexture was called for it.
    std::shared_ptr<fw::Texture2DObject> GetTexture(std::int32_t index, std::int32_t set) override {
        const auto found = textures.find({index, set});
        return found == textures.end() ? nullptr : found->second;
    }
    fw::IntRect GetSolidTexel1() override { return solidTexel1; }
    void UnloadAtlas(bool all) override { trace_->Record(all ? "UnloadAtlas 1" : "UnloadAtlas 0"); }
    void LoadFonts() override { trace_->Record("LoadFonts"); }
    void LoadLanguage(std::int32_t languageId) override { trace_->Record("LoadLanguage " + std::to_string(languageId)); }
    fw::PackedColor GetDarkColour() override { return darkColour; }
    std::shared_ptr<game::TextRenderer> GetFont() override { return font; }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
