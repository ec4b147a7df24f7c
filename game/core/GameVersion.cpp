// The game layer's first translation unit; the game's types join it as they are built.
namespace game {
const char* GameName() { return "stonewake"; }
}  // namespace game
