/*
 * Keeps a short stretch of mixed sound queued on an SDL device. Open has to succeed before Pump
 * does any work; from then on each Pump mixes into one reused chunk, which SDL copies into its own
 * queue.
 */
#include "app/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/audio/SoundMixer.h"
#include "platform/log/Log.h"

namespace cs {

SdlAudioOutput::SdlAudioOutput(SoundMixer& mixer) : _mixer(mixer), _chunk(kChunkFrames, 0.0f) {}

SdlAudioOutput::~SdlAudioOutput() {
  // The device is closed before the subsystem it belongs to.
  if (_device != 0) SDL_CloseAudioDevice(_device);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open() {
  if (_device != 0) return true;
  // _subsystem stays true when only the device fails, so a later Open retries the device without a
  // second init to balance.
  if (!_subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info("sound: off (no audio: {})", SDL_GetError());
      return false;
    }
    _subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = SoundMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(kChunkFrames);
  want.callback = nullptr;  // pushed with SDL_QueueAudio from the game's thread
  SDL_AudioSpec have{};
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    Log::Info("sound: off (no audio device: {})", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  _driver = driver != nullptr ? driver : "";
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(_device, 0);
  Log::Info("sound: {} Hz through the '{}' audio driver{}", have.freq, _driver, _mixer.Muted() ? " (muted: M)" : "");
  return true;
}

int SdlAudioOutput::Pump() {
  if (_device == 0) return 0;
  // Whole frames first, then bytes: one mono float frame is 4 bytes.
  constexpr auto kLeadBytes =
      static_cast<Uint32>(kLeadSeconds * static_cast<float>(SoundMixer::kSampleRate)) * sizeof(float);
  int queued = 0;
  // A bounded number of chunks: a stalled device never keeps the frame here.
  for (int i = 0; i < 8 && SDL_GetQueuedAudioSize(_device) < kLeadBytes; ++i) {
    _mixer.Mix(_chunk.data(), _chunk.size());
    // The level is tested before each chunk, so the queue may pass the lead by up to one chunk.
    // Eight chunks cap a call at 4096 frames.
    if (SDL_QueueAudio(_device, _chunk.data(), static_cast<Uint32>(_chunk.size() * sizeof(float))) != 0) break;
    queued += kChunkFrames;
  }
  return queued;
}

}  // namespace cs
