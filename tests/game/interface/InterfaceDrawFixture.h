#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/harness/FakeInputDevice.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/FontFileWriter.h"

namespace game::interfacetest {

using testsupport::FakeInputDevice;

// The catalog's interface sheets (3, 0) and (3, 2) and fonts loaded from a bundle of the test's own,
// on a real device with a bound 480x270 sprite layer. The font's glyphs are told apart by their
// source x (the character code) and have chosen advances: digits 5 units ('1' 3 units), '+' 6,
// '-' 4, '%' 7, ':' 2, letters 4, space 3; a line is 40 text-layer pixels, 10 units.
class InterfaceDrawTest : public testsupport::ContentDeviceFixture {
protected:
    static constexpr std::int32_t LineHeight = 40;

    // The fonts' line height in text-layer pixels; a test may load a font with another.
    virtual std::int32_t FontLineHeight() const { return LineHeight; }

    static std::int16_t Advance(char32_t c) {
        if (c == U'1') {
            return 12;
        }
        if (c >= U'0' && c <= U'9') {
            return 20;
        }
        switch (c) {
            case U'+': return 24;
            case U'-': return 16;
            case U'%': return 28;
            case U':': return 8;
            case U' ': return 12;
            default: return 16;
        }
    }

    void SetUp() override {
        ContentDeviceFixture::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        for (const std::int32_t index : {UiManager::CounterSheet, UiManager::PromptSheet}) {
            bundle_.Write(root + ContentNames::AtlasSheetName(UiManager::InterfaceSet, index) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        }
        std::vector<testsupport::FontFileWriter::Char> chars;
        for (char32_t c = 32; c <= 126; ++c) {
            // As wide as its advance, so that a text measures the sum of its advances.
            chars.push_back({static_cast<std::uint32_t>(c), static_cast<std::uint16_t>(c), 0,
                             static_cast<std::uint16_t>(Advance(c)), 8, 0, 0, Advance(c), 0, 15});
        }
        for (const char* name :
             {ContentNames::AuxiliaryFontName, ContentNames::MainFontName, ContentNames::MainFontAppendName}) {
            bundle_.Write(root + ContentNames::FontPageName(name, 0) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
            testsupport::FontFileWriter::Common common;
            common.lineHeight = static_cast<std::uint16_t>(FontLineHeight());
            bundle_.Write(ContentNames::FontFilePath(name),
                          testsupport::FontFileWriter().AddCommon(common).AddPages({"p.png"}).AddChars(chars).Bytes());
        }
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(UiManager::CounterSheet, UiManager::InterfaceSet);
        catalog.EnsureTexture(UiManager::PromptSheet, UiManager::InterfaceSet);
        catalog.LoadFonts();
        font = catalog.GetFont();
        batch = std::make_unique<fw::QuadBatch>(device_, 256);
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        DrawCommandList::Instance().Clear();
        InputBindings::ResetForTests();
        GameSettings& settings = GameSettings::Instance();
        savedPromptStyle_ = settings.PromptStyle();
        savedShowRunTimer_ = settings.ShowRunTimer();
        savedNeedsSave_ = settings.NeedsSave();
    }
    void TearDown() override {
        GameSettings& settings = GameSettings::Instance();
        settings.SetPromptStyle(savedPromptStyle_);
        settings.SetShowRunTimer(savedShowRunTimer_);
        settings.SetNeedsSave(savedNeedsSave_);
        InputBindings::ResetForTests();
        DrawCommandList::Instance().Clear();
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        font.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }

    // No device (touch play), or a device in pointer mode or driven by a pad of the given kind.
    static void UseTouch() { InputBindings::Instance().SetActiveDevice(nullptr); }
    static void UsePad(std::int32_t kind = InputDeviceInterface::KindPad) {
        InputBindings::Instance().SetActiveDevice(std::make_unique<FakeInputDevice>(false, kind));
    }

    // The quads a draw queued; its text is in the command list, cleared before.
    template <typename DrawFn>
    std::vector<testsupport::QueuedQuad> Queued(DrawFn&& draw) {
        DrawCommandList::Instance().Clear();
        batch->Begin();
        draw(*batch);
        std::vector<testsupport::QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    // One drawn text run: its characters and where the first sits, in game units.
    struct TextRun {
        std::string text;
        float x = 0.0f;
        float y = 0.0f;
        fw::PackedColor colour;
        float scale = 1.0f;
    };
    // The queued glyphs, one run per character (the characters are told apart by their source x).
    static std::vector<TextRun> Glyphs() {
        std::vector<TextRun> runs;
        for (const DrawCommand& command : DrawCommandList::Instance().Commands()) {
            runs.push_back({std::string(1, static_cast<char>(command.source.X)),
                            command.position.X / TextRenderer::TextLayerFactor,
                            command.position.Y / TextRenderer::TextLayerFactor, command.colour, command.scale});
        }
        return runs;
    }
    // Every queued character in order.
    static std::string DrawnText() {
        std::string text;
        for (const TextRun& run : Glyphs()) {
            text += run.text;
        }
        return text;
    }

    std::shared_ptr<TextRenderer> font;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;

private:
    std::int32_t savedPromptStyle_ = 0;
    bool savedShowRunTimer_ = false;
    bool savedNeedsSave_ = false;
};

}  // namespace game::interfacetest
