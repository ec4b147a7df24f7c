#pragma once

#include <array>
#include <cstdint>

namespace game {

class Room;

// Placeholder until the dialogue box lands: no line ever shows, so there is no layout to refresh.
class DialogueBox {
public:
    static DialogueBox& Instance() {
        static DialogueBox instance;
        return instance;
    }

    // Restarts the open page after a font or language change.
    void RefreshLayout() {}

    // The line on show, or -1 (read by the touch controls).
    std::int32_t CurrentLineIndex = -1;

    // Lines that interactive objects start; the placeholder remembers the last line asked for.
    void ShowLine(std::int32_t line) noexcept { lastLineShown = line; }
    std::int32_t presentation = 0;
    std::int32_t lastLineShown = -1;

    // What the floor's interactions ask of the box (least bodies in DialogueBoxStubp39menu.cpp until
    // the box lands): a line shows while CurrentLineIndex is 0 or more; the other requests are
    // counted by kind in triggerCounts (main speaker, room kind, room kind two, progress, milestone,
    // unlock talk) and advances.
    bool IsIdle() const noexcept;
    void Close() noexcept;
    void Advance();
    void TriggerMainSpeakerLine();
    void TriggerRoomKindLine();
    void TriggerRoomKindTwoLine();
    void TriggerProgressLine();
    void TriggerMilestoneLine();
    void TriggerUnlockTalkLine(const Room* room);
    std::array<std::int32_t, 6> triggerCounts{};
    std::int32_t advances = 0;
};

}  // namespace game
