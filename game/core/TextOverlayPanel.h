#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

class TextRenderer;

// The scrolling text roll: a title label, pictures, centred lines and two-column rows that move up
// the screen after a hold of one second, at 24 units a second, and start again from 250 once they
// have gone 4000 units up. The title menu shows it over its own dimmed background; the text panel
// screen plays it once from below the screen (panel mode) and moves on when it is finished.
// The whole roll is laid out every frame: each text row is measured, visible or not, because its
// height places the rows below it. Main thread only.
class TextOverlayPanel {
public:
    static constexpr float HoldSeconds = 1.0f;
    static constexpr double ScrollSpeed = -24.0;
    static constexpr float WrapAt = -4000.0f;
    static constexpr float RestartAt = 250.0f;
    static constexpr float PanelStart = 270.0f;
    static constexpr std::int32_t SheetIndex = 2;
    static constexpr std::int32_t SheetSet = 3;
    static constexpr fw::PackedColor ValueColour = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);
    // The roll's pieces of its sheet: the separator, the two side-by-side pictures (drawn right one
    // first), the two single pictures, the two pictures one above the other, and the background texel.
    static constexpr fw::IntRect Separator{1024, 186, 284, 2};
    static constexpr fw::IntRect PictureRight{582, 353, 159, 89};
    static constexpr fw::IntRect PictureLeft{741, 353, 159, 89};
    static constexpr fw::IntRect PictureA{1030, 199, 66, 19};
    static constexpr fw::IntRect PictureB{1106, 199, 77, 20};
    static constexpr fw::IntRect PictureC{913, 384, 192, 16};
    static constexpr fw::IntRect PictureD{913, 401, 166, 20};
    static constexpr fw::IntRect BackgroundTexel{1052, 156, 1, 1};
    static constexpr std::array<fw::IntRect, 8> SheetPieces = {Separator, PictureRight, PictureLeft, PictureA,
                                                               PictureB,  PictureC,     PictureD,    BackgroundTexel};

    static TextOverlayPanel& Instance();
    // The first order of the opening rows is drawn from the random source.
    TextOverlayPanel();

    // Starts the roll again: from below the screen in panel mode, else from the top with its own
    // background. Every reset swaps the order of the opening two rows.
    void Reset(bool panelMode);
    // Loads the roll's sheet when it is not loaded; answers it.
    std::shared_ptr<fw::Texture2DObject> EnsureBackgroundTexture();
    void Update(float dt);
    bool IsFinished() const noexcept { return finished; }
    // Into a batch the caller has begun, with the catalog's sheet and main font.
    void Draw(fw::QuadBatch& batch);
    // The same with a given sheet and font; without a font only the background is drawn, without a
    // sheet no sprite.
    void Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const TextRenderer* font);

    bool AlternateOrder() const noexcept { return alternateOrder; }
    float ScrollY() const noexcept { return scrollY; }
    float HoldTimer() const noexcept { return holdTimer; }
    bool PanelMode() const noexcept { return panelMode; }

private:
    bool alternateOrder = false;
    float scrollY = 0.0f;
    float holdTimer = 0.0f;
    bool finished = false;
    bool panelMode = false;
    fw::IntRect pixelSource = BackgroundTexel;
    fw::PackedColor labelColour = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
};

}  // namespace game
