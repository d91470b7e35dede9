/*
 * Start asks the world's mixer for music; without one, nothing happens.
 */
#include "content/TitleMusic.h"

#include "platform/audio/SoundMixer.h"
#include "platform/scene/World.h"

namespace cs {

void TitleMusic::Start() {
  if (SoundMixer* mixer = GetWorld().GetSystem<SoundMixer>()) mixer->PlayMusic();
}

}  // namespace cs
