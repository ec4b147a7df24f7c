/*
 * Both methods throw NotImplementedError on every call, so an artist can serve only as a name.
 */
#include "framework/audio/MediaArtist.h"

#include "framework/base/Errors.h"

namespace fw {

void MediaArtist::Albums() const { throw NotImplementedError("the albums of an artist are not available"); }
void MediaArtist::Songs() const { throw NotImplementedError("the songs of an artist are not available"); }

}  // namespace fw
