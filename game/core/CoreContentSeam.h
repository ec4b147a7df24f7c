#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace fw {
class RenderDevice;
class ServiceRegistry;
class Texture2DObject;
}

namespace game {

class TextRenderer;

// What the game object and the transition use of the sprite atlas catalog and the text tables, so
// that the screen flow can be driven against recording fakes.
class CoreContentSeam {
public:
    virtual ~CoreContentSeam() = default;

    virtual void SetUpAtlas(fw::ServiceRegistry* services, const std::string& assetRoot, fw::RenderDevice* device) = 0;
    virtual void EnsureTexture(std::int32_t index, std::int32_t set) = 0;
    // The loaded sheet or nullptr; never loads.
    virtual std::shared_ptr<fw::Texture2DObject> GetTexture(std::int32_t index, std::int32_t set) = 0;
    virtual fw::IntRect GetSolidTexel1() = 0;
    virtual void UnloadAtlas(bool all) = 0;
    virtual void LoadFonts() = 0;
    virtual void LoadLanguage(std::int32_t languageId) = 0;

    // What the layered draw reads: the background colour and the main font (nullptr until loaded).
    virtual fw::PackedColor GetDarkColour() = 0;
    virtual std::shared_ptr<TextRenderer> GetFont() = 0;
};

}  // namespace game
