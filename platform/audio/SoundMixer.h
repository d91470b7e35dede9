// SoundMixer: the game's sound effects, synthesized at start and mixed in our own code.
//
// The effects are short tones and noise bursts made from formulas when the mixer is built (no
// sample files). Game code calls Play(effect); the mixer keeps up to kVoices effects sounding at
// once (a new one past that takes the oldest voice). The audio backend pulls samples with Mix,
// mono float at kSampleRate, from the thread that steps the world; with no backend nothing pulls
// and nothing else changes.
//
// The background tune: PlayMusic starts a quiet loop (eight bars of a soft chord progression
// with a bass and a mallet melody, also made from formulas, on the first PlayMusic) that Mix adds
// under the effects, at most kMusicPeak loud, around and around without a seam; StopMusic ends it.
//
// Mute: while muted, Play queues nothing and Mix writes silence (the tune waits where it was). The setting is kept in the
// settings store under "Muted" (0 or 1): LoadMuteSetting reads it, SetMuted writes it. In play
// the key M toggles it (checked after the frame's Update, so a key press is seen once).
//
// Queued() counts the effects played since the start, per effect: what a test asks about.
// Nothing in Play, Mix or the frame allocates (the tune's samples are made before its first Mix).
#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace cs {

enum class SoundEffect : int { Pickup, TapeCut, SaleDing, Coins, Fanfare, LevelUp, Count };

class SoundMixer final : public WorldSystem {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kVoices = 8;
  static constexpr int kEffects = static_cast<int>(SoundEffect::Count);
  static constexpr std::string_view kMuteKey = "Muted";
  /// The tune's loudest sample: well under the effects, which it sounds beneath.
  static constexpr float kMusicPeak = 0.09f;

  SoundMixer();

  /// Starts `effect` (nothing while muted).
  void Play(SoundEffect effect);
  /// Adds the sounding voices into `out` (`frames` mono samples, overwritten), clamped to -1..1.
  void Mix(float* out, std::size_t frames);

  /// Starts the background tune from its beginning (already playing: nothing changes).
  void PlayMusic();
  void StopMusic() { _musicOn = false; }
  bool MusicPlaying() const { return _musicOn; }
  /// One round of the tune, in samples (0 before the first PlayMusic).
  std::size_t MusicLength() const { return _music.size(); }

  bool Muted() const { return _muted; }
  /// Mutes or unmutes, stops what sounds when muting, and saves the setting.
  void SetMuted(bool muted);
  /// Takes the saved setting (no setting: not muted).
  void LoadMuteSetting();

  /// Effects played since the start (muted calls not counted).
  int Queued(SoundEffect effect) const { return _queued[static_cast<std::size_t>(effect)]; }
  /// Voices sounding now.
  int Sounding() const;
  /// The effect's length in samples.
  std::size_t Length(SoundEffect effect) const { return _samples[static_cast<std::size_t>(effect)].size(); }

  void OnLateFrame(World& world, float dt) override;

 private:
  struct Voice {
    int effect = -1;  // -1: free
    std::size_t at = 0;
    unsigned serial = 0;
  };

  std::array<std::vector<float>, kEffects> _samples;
  std::array<Voice, kVoices> _voices{};
  std::array<int, kEffects> _queued{};
  std::vector<float> _music;
  std::size_t _musicAt = 0;
  bool _musicOn = false;
  unsigned _serial = 0;
  bool _muted = false;
};

}  // namespace cs
