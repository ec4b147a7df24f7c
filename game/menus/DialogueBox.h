#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Room;

// The one dialogue box at the top of the screen. A line is an ordered list of pages, each a text of
// the dialogue section of the language tables. The box opens with a frame animation, types each page
// with the speaker's voice blip, scrolls a page taller than its text area three text lines at a time,
// pages on confirm and closes with the reverse animation; reaching some pages changes the saved
// progress or the floor. The floor ticks it, forwards confirm, draws it and asks it for the
// characters' conversations (the trigger operations). Main thread only.
class DialogueBox {
public:
    static constexpr std::int32_t LineCount = 116;
    static constexpr std::int32_t ClosedState = -1;
    static constexpr std::int32_t OpenState = 5;
    static constexpr std::int32_t BoxFrameCount = 9;
    static constexpr std::int32_t PortraitCount = 7;
    static constexpr std::int32_t ItemKindCount = 15;
    static constexpr std::int32_t FirstItemLine = 65;
    static constexpr float FrameSeconds = 0.05f;
    static constexpr float GlyphSeconds = 0.025f;
    static constexpr float TextAreaWidth = 226.0f;
    static constexpr float TextAreaHeight = 42.0f;
    static constexpr std::int32_t BoxY = 20;
    // The atlas texture of the box frames, portraits and plates: (set 3, index 3).
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 3;
    // The action whose glyph the advance plate shows (confirm).
    static constexpr std::int32_t AdvanceAction = 25;
    static constexpr std::int32_t OpenSound = 115;
    static constexpr std::int32_t CloseSound = 114;

    static DialogueBox& Instance();
    // Test-only: the singleton as freshly made (closed, sounds through the sound manager).
    static void ResetForTests();

    DialogueBox();

    // How the box plays its sounds; SoundManager::Play unless replaced (null restores it).
    using SoundPlayer = std::function<void(std::int32_t sound)>;
    void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }

    // Opens the box on a line with the speaker set beforehand; restarts the animation in any state.
    // A line id outside 0-115 raises ArgumentOutOfRangeError and changes nothing.
    void ShowLine(std::int32_t lineId);
    // The guide speaks (speaker 2).
    void ShowGuideLine(std::int32_t lineId);
    // The guide's line of a tutorial step.
    void ShowTutorialStepLine(std::int32_t step, bool alternative);
    // The confirm action; acts only while the box is open.
    void Advance();
    // Once per frame: the frame animation, then the typing clock and the voice blips.
    void Tick(float dt);
    void Draw(fw::QuadBatch& batch) const;
    // Closed at once, without animation.
    void Close() noexcept { state_ = ClosedState; }
    bool IsIdle() const noexcept { return state_ < 0; }
    // Restarts the open page after a font or language change (keeps line and page).
    void RefreshLayout();

    std::int32_t GetLineId() const noexcept { return line_; }
    std::int32_t GetPage() const noexcept { return page_; }
    std::int32_t GetState() const noexcept { return state_; }
    std::int32_t GetSpeaker() const noexcept { return speaker_; }
    void SetSpeaker(std::int32_t speaker) noexcept { speaker_ = speaker; }
    float GetScroll() const noexcept { return scroll_; }
    float GetRevealTime() const noexcept { return revealTime_; }
    std::int32_t GetRevealedGlyphs() const noexcept { return revealedGlyphs_; }
    // The atlas pieces on the box's sheet (the content tools paint the sample sheet from them).
    const std::array<fw::IntRect, BoxFrameCount>& BoxFrames() const noexcept { return boxFrames_; }
    const std::array<fw::IntRect, PortraitCount>& Portraits() const noexcept { return portraits_; }
    const std::array<fw::IntRect, 3>& PlatePieces() const noexcept { return platePieces_; }
    // The text ids of a line's pages (empty outside 0-115).
    const std::vector<std::int32_t>& GetLinePages(std::int32_t lineId) const;

    // Item panels: the text of page index + 1 of line 65 + kind; empty outside the table.
    const std::string& GetLineText(std::int32_t itemKind, std::int32_t entryIndex) const;
    // The number of list entries of an item line (its pages minus heading and close); 0 outside.
    std::int32_t GetItemLineCount(std::int32_t itemKind) const;

    // The characters' conversations: each chooses a line from the saved progress and random draws,
    // sets the speaker, may set profile flags and shows the line.
    void TriggerMainSpeakerLine();
    void TriggerRoomKindLine();
    void TriggerRoomKindTwoLine();
    void TriggerProgressLine();
    void TriggerMilestoneLine();
    // The current room decides one rule; without a room that rule does not apply.
    void TriggerUnlockTalkLine(const Room* room);

private:
    struct SpeakerVoice {
        std::int32_t nameText;
        std::int32_t sound;
    };

    std::int32_t CountGlyphsOfPage() const;
    float MeasurePageHeight() const;
    std::int32_t CurrentTextId() const;
    const std::string& CurrentText() const;
    bool IsTyping() const noexcept;
    bool IsListEntryPage() const noexcept;
    std::int32_t ScrollStep() const;
    void StartPage();
    void ApplyPageEffects(std::int32_t textId);
    std::int32_t PortraitIndex() const noexcept;
    std::int32_t VoiceSound() const noexcept;
    bool HasNamePlate() const noexcept;
    void Play(std::int32_t sound) const;
    void DrawNamePlate(fw::QuadBatch& batch, std::int32_t x) const;
    void DrawAdvancePlate(fw::QuadBatch& batch, std::int32_t x) const;

    std::array<fw::IntRect, BoxFrameCount> boxFrames_{};
    std::array<fw::IntRect, PortraitCount> portraits_{};
    std::array<fw::IntRect, 3> platePieces_{};
    std::array<std::vector<std::int32_t>, LineCount> lineTable_{};
    std::int32_t state_ = ClosedState;
    float frameTimer_ = 0.0f;
    std::int32_t line_ = 0;
    std::int32_t page_ = 0;
    float scroll_ = 0.0f;
    float revealTime_ = 0.0f;
    std::int32_t revealedGlyphs_ = 0;
    float blipTimer_ = 0.0f;
    fw::PackedColor textColour_;
    fw::PackedColor accentColour_;
    fw::PackedColor listColour_;
    std::int32_t speaker_ = 0;
    SoundPlayer soundPlayer_;
};

}  // namespace game
