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

void SoundMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  if (_muted) return;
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
