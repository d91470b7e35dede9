// SoundMixer: the game's sound effects, synthesized at start and mixed in our own code.
//
// The effects are short tones and noise bursts made from formulas when the mixer is built (no
// sample files). Game code calls Play(effect); the mixer keeps up to kVoices effects sounding at
// once (a new one past that takes the oldest voice). The audio backend pulls samples with Mix,
// mono float at kSampleRate, from the thread that steps the world; with no backend nothing pulls
// and nothing else changes.
//
// Mute: while muted, Play queues nothing and Mix writes silence. The setting is kept in the
// settings store under "Muted" (0 or 1): LoadMuteSetting reads it, SetMuted writes it. In play
// the key M toggles it (checked after the frame's Update, so a key press is seen once).
//
// Queued() counts the effects played since the start, per effect: what a test asks about.
// Nothing in Play, Mix or the frame allocates.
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

  SoundMixer();

  /// Starts `effect` (nothing while muted).
  void Play(SoundEffect effect);
  /// Adds the sounding voices into `out` (`frames` mono samples, overwritten), clamped to -1..1.
  void Mix(float* out, std::size_t frames);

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
  unsigned _serial = 0;
  bool _muted = false;
};

}  // namespace cs
