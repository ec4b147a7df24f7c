#pragma once

#include <cstdint>
#include <string_view>

namespace game {

struct CatalogEntryLocation;
class UiManager;

// What the codex's update (Codex.cpp) and draw (CodexDraw.cpp) share.
namespace codex {

constexpr std::int32_t CollectibleCount = 15;
constexpr std::int32_t AchievementCount = 42;
constexpr std::int32_t MenuRows = 4;
constexpr std::int32_t ListRows = 6;
constexpr std::int32_t AchievementWindow = 9;
constexpr std::int32_t AchievementColumns = 3;
constexpr float TickSeconds = 0.025f;
constexpr float FrameSeconds = 0.05f;
constexpr std::int32_t SlideIn = 3;
constexpr std::int32_t SlideBack = -3;

constexpr std::int32_t BumpSound = 81;
constexpr std::int32_t BackSound = 82;
constexpr std::int32_t NextEntrySound = 83;
constexpr std::int32_t ForwardSound = 85;
constexpr std::int32_t BackwardSound = 86;
constexpr std::int32_t EnterSound = 87;
constexpr std::int32_t TickSound = 88;

// The codex's sounds, through the panels' sound hook.
void PlaySound(std::int32_t sound);

// The catalogue's slots: the three regular groups, then the featured templates.
std::int32_t SlotCount();
bool HoldsEntry(std::int32_t slot);
// The slot holds an entry the profile has seen (discovery value 1 or more).
bool IsSeen(std::int32_t slot);
// The nearest seen slot before (step -1) or after (step 1) the cursor; -1 for none.
std::int32_t NearestSeen(std::int32_t from, std::int32_t step);

// A catalogue entry's name and description in section 3 of the text tables, by group and entry.
std::string_view CatalogueName(const CatalogEntryLocation& at);
std::string_view CatalogueDescription(const CatalogEntryLocation& at);
// Achievement n is secret and not yet earned; false outside 0-41.
bool IsSecretUnearned(std::int32_t n);
bool IsEarned(std::int32_t n);

// Whether the active input device is a keyboard or a controller rather than touch.
bool HasPhysicalInput();
bool OwnsCollectible(std::int32_t k);

// A pointer (or a row the pointer chose) moves the cursor: the selection's text restarts, with the
// forward or backward sound.
void SelectByPointer(UiManager& ui, std::int32_t id);

}  // namespace codex
}  // namespace game
