/*
 * Passes on the platform's resource path for the bundle unchanged.
 */
#include "game/services/BundlePaths.h"

#include "platform/uikit/UIBundle.h"

namespace game {

std::string BundlePaths::ResourceDirectory() { return platform::UIBundle::ResourcePath(); }

}  // namespace game
