#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/Settings.h"

namespace cs {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundMixer::kSampleRate);

std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

/// A tone from `f0` to `f1` Hz with a quick attack and an exponential decay, added into `out`
/// from sample `start`; `shape` 0 sine, 1 triangle, 2 square.
void Tone(std::vector<float>& out, std::size_t start, float seconds, float f0, float f1, float gain, float decay,
          int shape = 0) {
  const std::size_t n = Samples(seconds);
  if (out.size() < start + n) out.resize(start + n, 0.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = f0 + (f1 - f0) * (t / seconds);
    phase += f / kRate;
    phase -= std::floor(phase);
    float v = 0.0f;
    switch (shape) {
      case 1: v = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
      case 2: v = phase < 0.5f ? 0.6f : -0.6f; break;
      default: v = std::sin(2.0f * kPi * phase); break;
    }
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, (seconds - t) / 0.01f);
    out[start + i] += v * gain * attack * release * std::exp(-decay * t);
  }
}

/// Filtered noise (a tape being torn), from a fixed seed so every run sounds the same.
void Noise(std::vector<float>& out, float seconds, float gain) {
  const std::size_t n = Samples(seconds);
  out.resize(std::max(out.size(), n), 0.0f);
  unsigned state = 0x2545F491u;
  float low = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state & 0xFFFF) / 32768.0f - 1.0f;
    low += 0.35f * (white - low);
    const float t = static_cast<float>(i) / kRate;
    const float rasp = 0.6f + 0.4f * std::sin(2.0f * kPi * 38.0f * t);
    out[i] += (white - low) * gain * rasp * std::min(1.0f, (seconds - t) / 0.02f);
  }
}

// ---- the background tune ----------------------------------------------------------------------

/// 100 beats a minute in eighths; eight bars of eight eighths make one round (19.2 s).
constexpr std::size_t kEighth = 6615;
constexpr int kBars = 8;
constexpr int kEighthsPerBar = 8;
constexpr std::size_t kTuneLength = kEighth * kEighthsPerBar * kBars;

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

/// A note's sound: a fundamental and its octave, each with its own decay, under an envelope
/// (linear attack, exponential decay, linear release to the note's end).
struct Voicing {
  float attack, decay, release;
  float octave;       // the octave's share
  float octaveDecay;  // how much faster the octave fades
};

/// Adds one note into the round `out`, wrapping past the end to the start: notes that ring over
/// the last bar line sound on into the first, so the round repeats without a seam.
void Note(std::vector<float>& out, std::size_t start, float seconds, float hz, float gain, const Voicing& v) {
  const std::size_t n = Samples(seconds);
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += hz / kRate;
    phase -= std::floor(phase);
    const float w = 2.0f * kPi * phase;
    const float body = std::sin(w) + v.octave * std::sin(2.0f * w) * std::exp(-v.octaveDecay * t);
    const float envelope =
        std::min(1.0f, t / v.attack) * std::min(1.0f, (seconds - t) / v.release) * std::exp(-v.decay * t);
    out[(start + i) % out.size()] += gain * body * envelope;
  }
}

/// A cheerful round in C major: C, Am, F, G, then C, Am, Dm, G, back to C. A pad holds each bar's
/// chord, the bass plays the root on beats one and three, a mallet plays the tune in eighths.
std::vector<float> Tune() {
  std::vector<float> out(kTuneLength, 0.0f);
  constexpr int kChords[kBars][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
                                     {60, 64, 67}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}};
  constexpr int kRoots[kBars] = {48, 45, 41, 43, 48, 45, 50, 43};
  // The tune in eighths (-1: rest).
  constexpr int kMelody[kBars][kEighthsPerBar] = {
      {72, -1, 76, -1, 79, 76, -1, 74}, {72, -1, 69, -1, 72, -1, 76, -1}, {77, -1, 76, 74, 72, -1, 69, -1},
      {71, -1, 74, -1, 79, -1, -1, -1}, {76, -1, 79, -1, 84, -1, 79, 76}, {76, -1, 72, -1, 69, -1, 72, -1},
      {74, -1, 77, -1, 76, -1, 74, -1}, {71, -1, 67, -1, 71, 74, -1, -1}};
  constexpr Voicing kPad{0.25f, 0.25f, 0.35f, 0.25f, 0.5f};
  constexpr Voicing kBass{0.01f, 3.5f, 0.06f, 0.3f, 6.0f};
  constexpr Voicing kMallet{0.006f, 4.5f, 0.05f, 0.4f, 10.0f};
  const float eighth = static_cast<float>(kEighth) / kRate;
  const float bar = eighth * kEighthsPerBar;
  for (int b = 0; b < kBars; ++b) {
    const std::size_t at = static_cast<std::size_t>(b) * kEighth * kEighthsPerBar;
    for (const int note : kChords[b]) {
      // Two voices a hair apart in pitch: a slow shimmer instead of a plain organ tone.
      Note(out, at, bar + 0.35f, NoteHz(note), 0.05f, kPad);
      Note(out, at, bar + 0.35f, NoteHz(note) * 1.004f, 0.05f, kPad);
    }
    for (int beat = 0; beat < 2; ++beat) {
      Note(out, at + static_cast<std::size_t>(beat) * 4 * kEighth, eighth * 3.5f, NoteHz(kRoots[b]), 0.22f, kBass);
    }
    for (int e = 0; e < kEighthsPerBar; ++e) {
      const int note = kMelody[b][e];
      if (note < 0) continue;
      int held = 1;
      while (held < 2 && e + held < kEighthsPerBar && kMelody[b][e + held] < 0) ++held;
      Note(out, at + static_cast<std::size_t>(e) * kEighth, eighth * static_cast<float>(held) + 0.1f, NoteHz(note),
           0.16f, kMallet);
    }
  }
  float peak = 0.0f;
  for (const float v : out) peak = std::max(peak, std::abs(v));
  if (peak > 0.0f) {
    for (float& v : out) v *= SoundMixer::kMusicPeak / peak;
  }
  return out;
}

}  // namespace

SoundMixer::SoundMixer() {
  auto& pickup = _samples[static_cast<std::size_t>(SoundEffect::Pickup)];
  Tone(pickup, 0, 0.09f, 620.0f, 1240.0f, 0.35f, 18.0f, 1);

  auto& tape = _samples[static_cast<std::size_t>(SoundEffect::TapeCut)];
  Noise(tape, 0.22f, 0.45f);

  auto& ding = _samples[static_cast<std::size_t>(SoundEffect::SaleDing)];
  Tone(ding, 0, 0.55f, 1318.5f, 1318.5f, 0.32f, 6.0f);
  Tone(ding, 0, 0.55f, 2637.0f, 2637.0f, 0.12f, 9.0f);

  auto& coins = _samples[static_cast<std::size_t>(SoundEffect::Coins)];
  Tone(coins, 0, 0.09f, 1568.0f, 1568.0f, 0.25f, 20.0f, 2);
  Tone(coins, Samples(0.07f), 0.16f, 2093.0f, 2093.0f, 0.25f, 16.0f, 2);

  auto& fanfare = _samples[static_cast<std::size_t>(SoundEffect::Fanfare)];
  const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  for (int i = 0; i < 4; ++i) {
    Tone(fanfare, Samples(0.11f * static_cast<float>(i)), i == 3 ? 0.45f : 0.14f, notes[i], notes[i], 0.3f, 3.0f, 1);
  }

  auto& level = _samples[static_cast<std::size_t>(SoundEffect::LevelUp)];
  Tone(level, 0, 0.35f, 440.0f, 880.0f, 0.25f, 2.0f, 2);
  Tone(level, Samples(0.3f), 0.4f, 880.0f, 1320.0f, 0.25f, 5.0f, 1);
}

void SoundMixer::Play(SoundEffect effect) {
  const int e = static_cast<int>(effect);
  if (_muted || e < 0 || e >= kEffects) return;
  ++_queued[static_cast<std::size_t>(e)];
  Voice* pick = &_voices[0];
  for (Voice& v : _voices) {
    if (v.effect < 0) {
      pick = &v;
      break;
    }
    if (v.serial < pick->serial) pick = &v;
  }
  *pick = Voice{e, 0, ++_serial};
}

void SoundMixer::PlayMusic() {
  if (_musicOn) return;
  if (_music.empty()) _music = Tune();
  _musicAt = 0;
  _musicOn = true;
}

void SoundMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  if (_muted) return;
  if (_musicOn && !_music.empty()) {
    // Whole runs up to the round's end, then on from its start.
    for (std::size_t done = 0; done < frames;) {
      const std::size_t n = std::min(frames - done, _music.size() - _musicAt);
      std::copy_n(_music.data() + _musicAt, n, out + done);
      done += n;
      _musicAt = (_musicAt + n) % _music.size();
    }
  }
  for (Voice& v : _voices) {
    if (v.effect < 0) continue;
    const std::vector<float>& s = _samples[static_cast<std::size_t>(v.effect)];
    const std::size_t n = std::min(frames, s.size() - v.at);
    for (std::size_t i = 0; i < n; ++i) out[i] += s[v.at + i];
    v.at += n;
    if (v.at >= s.size()) v.effect = -1;
  }
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int SoundMixer::Sounding() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.effect >= 0; }));
}

void SoundMixer::SetMuted(bool muted) {
  _muted = muted;
  if (muted) {
    for (Voice& v : _voices) v.effect = -1;
  }
  Settings::Store().SetInt(kMuteKey, muted ? 1 : 0);
}

void SoundMixer::LoadMuteSetting() {
  _muted = Settings::Store().GetInt(kMuteKey, 0) != 0;
  if (_muted) {
    for (Voice& v : _voices) v.effect = -1;
  }
}

void SoundMixer::OnLateFrame(World& world, float) {
  const Input* input = world.GetSystem<Input>();
  if (input != nullptr && input->GetKeyDown(Key::M)) SetMuted(!_muted);
}

}  // namespace cs
