#pragma once

namespace game {

class CoreContentSeam;
class DataSeam;
class FloorsSeam;
class InterfaceSeam;
class MenusSeam;
class ScreenTransition;
class ServicesSeam;
class WorldSeam;

// The game object's neighbours: one seam per neighbouring subsystem, the catalog and text tables, and
// the transition. Production binds the singletons (ProductionSeams); tests bind recording fakes.
// Nothing here is owned.
struct GameSeams {
    ServicesSeam* services = nullptr;
    DataSeam* data = nullptr;
    WorldSeam* world = nullptr;
    FloorsSeam* floors = nullptr;
    InterfaceSeam* ui = nullptr;
    MenusSeam* menus = nullptr;
    CoreContentSeam* content = nullptr;
    ScreenTransition* transition = nullptr;
};

// The seams over the process-wide singletons; they live for the whole process.
GameSeams ProductionSeams();

}  // namespace game
