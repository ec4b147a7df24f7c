/*
 * Firing the event hands its stored volume to the clip.
 */
#include "framework/audio/VolumeEvent.h"

#include "framework/audio/CueClip.h"

namespace fw {

void VolumeEvent::Play() { clip_->SetClipVolume(volume_); }

}  // namespace fw
