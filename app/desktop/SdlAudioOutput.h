// SdlAudioOutput: plays the SoundMixer through SDL's audio, pushed from the game's own thread.
//
// Open starts SDL's audio subsystem and one output device (mono float at the mixer's rate); when
// there is no device (or SDL_AUDIODRIVER names one that fails) it logs why and stays closed, and
// Pump then does nothing: the game plays on in silence. Pump, once a frame, tops the device's
// queue up to kLeadSeconds of mixed sound, so nothing waits on the device and no callback thread
// touches the mixer. The buffer is allocated once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cs {

class SoundMixer;

class SdlAudioOutput {
 public:
  static constexpr float kLeadSeconds = 0.08f;
  static constexpr int kChunkFrames = 512;

  explicit SdlAudioOutput(SoundMixer& mixer);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  /// True when a device plays.
  bool Open();
  bool IsOpen() const { return _device != 0; }
  /// Mixes and queues what the device needs next; returns the frames queued by this call.
  int Pump();
  /// The driver in use ("" when closed).
  const std::string& Driver() const { return _driver; }

 private:
  SoundMixer& _mixer;
  std::uint32_t _device = 0;
  bool _subsystem = false;
  std::string _driver;
  std::vector<float> _chunk;
};

}  // namespace cs
