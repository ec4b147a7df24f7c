#include "game/menus/DialogueBox.h"

namespace game {

// The box's lines, pages and speakers come with the dialogue box; until then a line "shows" while
// CurrentLineIndex is set and each request is counted.

bool DialogueBox::IsIdle() const noexcept { return CurrentLineIndex < 0; }

void DialogueBox::Close() noexcept { CurrentLineIndex = -1; }

void DialogueBox::Advance() { ++advances; }

void DialogueBox::TriggerMainSpeakerLine() { ++triggerCounts[0]; }

void DialogueBox::TriggerRoomKindLine() { ++triggerCounts[1]; }

void DialogueBox::TriggerRoomKindTwoLine() { ++triggerCounts[2]; }

void DialogueBox::TriggerProgressLine() { ++triggerCounts[3]; }

void DialogueBox::TriggerMilestoneLine() { ++triggerCounts[4]; }

void DialogueBox::TriggerUnlockTalkLine(const Room*) { ++triggerCounts[5]; }

}  // namespace game
