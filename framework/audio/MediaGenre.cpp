/*
 * Both methods throw NotImplementedError on every call, so a genre can serve only as a name.
 */
#include "framework/audio/MediaGenre.h"

#include "framework/base/Errors.h"

namespace fw {

void MediaGenre::Albums() const { throw NotImplementedError("the albums of a genre are not available"); }
void MediaGenre::Songs() const { throw NotImplementedError("the songs of a genre are not available"); }

}  // namespace fw
