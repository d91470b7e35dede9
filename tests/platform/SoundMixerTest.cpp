// The sound mixer: which effects get queued and heard, voices running out, the background tune
// (seamless, quieter than the effects, silenced by mute), the mute key and its saved setting.
// Frames are the world's manual steps; no audio device is involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/SoundMixer.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

// The largest distance from zero, whichever the sign; an empty buffer gives 0.
float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

// The mute setting is written through Settings::Store(), which lives outside the fixture. The
// process context is therefore reset before and after each test.
class SoundMixerTest : public ::testing::Test {
 protected:
  SoundMixerTest() { ProcessContext::Reset(); }
  ~SoundMixerTest() override { ProcessContext::Reset(); }
  std::vector<float> Pull(std::size_t frames) {
    // Filled with 99, far outside the range of sound samples, so that a sample Mix leaves
    // unwritten shows up in Peak.
    std::vector<float> out(frames, 99.0f);
    mixer.Mix(out.data(), out.size());
    return out;
  }
  SoundMixer mixer;
};

// Each effect gets a mixer of its own and a buffer of exactly its length. Mixing that buffer must
// use the effect up, so the voice is free at once and not on the next call.
TEST_F(SoundMixerTest, EveryEffectIsShortAudibleAndWithinRange) {
  for (int e = 0; e < SoundMixer::kEffects; ++e) {
    SCOPED_TRACE(e);
    const auto effect = static_cast<SoundEffect>(e);
    SoundMixer one;
    one.Play(effect);
    EXPECT_EQ(one.Queued(effect), 1);
    std::vector<float> out(one.Length(effect));
    one.Mix(out.data(), out.size());
    EXPECT_GT(Peak(out), 0.05f);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_LT(one.Length(effect), static_cast<std::size_t>(SoundMixer::kSampleRate));  // under a second
    EXPECT_EQ(one.Sounding(), 0) << "the voice frees itself at the effect's end";
  }
}

TEST_F(SoundMixerTest, SilenceWhenNothingPlaysAndOverlappingEffectsMix) {
  EXPECT_EQ(Peak(Pull(256)), 0.0f) << "the buffer is overwritten, not added to";
  mixer.Play(SoundEffect::SaleDing);
  mixer.Play(SoundEffect::Coins);
  EXPECT_EQ(mixer.Sounding(), 2);
  Pull(64);
  EXPECT_EQ(mixer.Queued(SoundEffect::SaleDing), 1);
  EXPECT_EQ(mixer.Queued(SoundEffect::Coins), 1);
  EXPECT_EQ(mixer.Queued(SoundEffect::Fanfare), 0);
}

// Sounding is limited by the number of voices while Queued counts accepted Play calls, so three
// plays beyond the limit raise Queued by three and leave Sounding at kVoices.
TEST_F(SoundMixerTest, MoreEffectsThanVoicesTakeTheOldestVoice) {
  for (int i = 0; i < SoundMixer::kVoices + 3; ++i) mixer.Play(SoundEffect::Pickup);
  EXPECT_EQ(mixer.Sounding(), SoundMixer::kVoices);
  EXPECT_EQ(mixer.Queued(SoundEffect::Pickup), SoundMixer::kVoices + 3);
  EXPECT_LE(Peak(Pull(512)), 1.0f) << "the sum is clamped";
}

TEST_F(SoundMixerTest, MutingStopsSoundQueuesNothingAndIsSaved) {
  mixer.Play(SoundEffect::Fanfare);
  mixer.SetMuted(true);
  EXPECT_EQ(mixer.Sounding(), 0);
  mixer.Play(SoundEffect::Coins);
  // A Play while muted is dropped, not held back for the unmuting, and doesn't count as queued.
  EXPECT_EQ(mixer.Queued(SoundEffect::Coins), 0);
  EXPECT_EQ(Peak(Pull(256)), 0.0f);
  EXPECT_EQ(Settings::Store().GetInt(SoundMixer::kMuteKey), 1);

  // A second mixer stands for the next start of the game; it shares nothing with the first but the
  // saved setting.
  SoundMixer next;
  EXPECT_FALSE(next.Muted()) << "built unmuted until the setting is read";
  next.LoadMuteSetting();
  EXPECT_TRUE(next.Muted());
  next.SetMuted(false);
  EXPECT_EQ(Settings::Store().GetInt(SoundMixer::kMuteKey), 0);
}

TEST_F(SoundMixerTest, TheTuneGoesRoundWithoutASeamAndStaysUnderTheEffects) {
  EXPECT_EQ(mixer.MusicLength(), 0u) << "nothing is made before the tune is asked for";
  mixer.PlayMusic();
  const std::size_t round = mixer.MusicLength();
  ASSERT_GT(round, static_cast<std::size_t>(SoundMixer::kSampleRate) * 8) << "a tune, not a jingle";
  ASSERT_LT(round, static_cast<std::size_t>(SoundMixer::kSampleRate) * 40);
  // Two rounds and a bit, pulled in chunks that never line up with the round's end.
  std::vector<float> heard;
  // The last chunk may run past the goal, so at least two rounds and 5000 samples are heard. The
  // 5000 extra samples take the comparison below across the second seam as well.
  while (heard.size() < 2 * round + 5000) {
    const std::vector<float> chunk = Pull(997);
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  float steepest = 0.0f;
  // The largest step between neighbouring samples inside the round sets the measure. The step from
  // its last sample to the first of the next round may not be larger, or the joint would stand out
  // as a click.
  for (std::size_t i = 1; i < round; ++i) steepest = std::max(steepest, std::abs(heard[i] - heard[i - 1]));
  EXPECT_LE(std::abs(heard[round] - heard[round - 1]), steepest) << "no click where the round starts again";
  std::size_t differ = 0;
  // Compares the samples exactly, one round apart. The mismatches are counted so that a failure
  // gives one number and not thousands of messages.
  for (std::size_t i = 0; i + round < heard.size(); ++i) differ += heard[i] != heard[i + round] ? 1 : 0;
  EXPECT_EQ(differ, 0u) << "every round is the same";

  const std::vector<float> first(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(round));
  EXPECT_GT(Peak(first), 0.5f * SoundMixer::kMusicPeak) << "audible";
  EXPECT_LE(Peak(first), SoundMixer::kMusicPeak + 1e-6f);
  std::size_t silent = 0;
  // Goes through the round in quarter-second windows, with the last one cut at the round's end. A
  // window counts as silent when its peak is below a tenth of kMusicPeak.
  for (std::size_t i = 0; i < round; i += SoundMixer::kSampleRate / 4) {
    float window = 0.0f;
    for (std::size_t j = i; j < std::min(round, i + SoundMixer::kSampleRate / 4); ++j) window = std::max(window, std::abs(first[j]));
    silent += window < 0.1f * SoundMixer::kMusicPeak ? 1 : 0;
  }
  EXPECT_EQ(silent, 0u) << "no quarter second of the round falls silent";
  for (int e = 0; e < SoundMixer::kEffects; ++e) {
    SCOPED_TRACE(e);
    SoundMixer one;
    one.Play(static_cast<SoundEffect>(e));
    std::vector<float> out(one.Length(static_cast<SoundEffect>(e)));
    one.Mix(out.data(), out.size());
    EXPECT_LT(Peak(first), Peak(out)) << "the tune sounds under every effect";
  }

  // An effect mixes over the tune; starting the tune again while it plays changes nothing.
  mixer.Play(SoundEffect::SaleDing);
  mixer.PlayMusic();
  // The tune alone stays within kMusicPeak, as checked above, so a higher peak shows that the
  // effect was added on top of it.
  EXPECT_GT(Peak(Pull(2000)), SoundMixer::kMusicPeak);
  mixer.StopMusic();
  mixer.Play(SoundEffect::Coins);
  // Every effect is shorter than kSampleRate samples, so pulling that many outlasts both effects
  // and leaves the next buffer to show silence.
  Pull(static_cast<std::size_t>(SoundMixer::kSampleRate));
  EXPECT_EQ(Peak(Pull(256)), 0.0f) << "stopped, and the effects have ended: silence";
}

TEST_F(SoundMixerTest, MutingSilencesTheTuneAndUnmutingBringsItBack) {
  mixer.PlayMusic();
  Pull(5000);
  mixer.SetMuted(true);
  EXPECT_TRUE(mixer.MusicPlaying()) << "the tune waits through the mute";
  EXPECT_EQ(Peak(Pull(4096)), 0.0f);
  mixer.SetMuted(false);
  EXPECT_GT(Peak(Pull(4096)), 0.0f);

  mixer.SetMuted(true);
  SoundMixer next;
  next.LoadMuteSetting();
  next.PlayMusic();
  // Pull reads from the fixture's mixer, so the second mixer needs a buffer and a Mix call of its
  // own.
  EXPECT_EQ(Peak([&] {
              std::vector<float> out(4096, 99.0f);
              next.Mix(out.data(), out.size());
              return out;
            }()),
            0.0f)
      << "a game started muted plays no tune";
}

TEST_F(SoundMixerTest, TheMKeyTogglesMuteOncePerPress) {
  World world;
  auto& input = world.AddSystem<Input>();
  // The input system comes first because the scripted one takes a reference to it. The script
  // presses M, waits half a second, presses M again and waits once more.
  world.AddSystem<ScriptedInput>(input, InputScript::Parse("key m\nwait 0.5\nkey m\nwait 0.5\n", "test"));
  auto& inWorld = world.AddSystem<SoundMixer>();
  bool seenMuted = false;
  // Twenty frames of 1/60 s are a third of a second, still inside the script's first wait, so one
  // press has happened by the end of the loop. The further second below takes in the other press.
  for (int i = 0; i < 20; ++i) {
    world.Step(1.0f / 60.0f);
    seenMuted = seenMuted || inWorld.Muted();
  }
  EXPECT_TRUE(seenMuted);
  EXPECT_TRUE(inWorld.Muted()) << "one press mutes, and holding it does not flip it back";
  world.Advance(1.0f);
  EXPECT_FALSE(inWorld.Muted()) << "the second press unmutes";
}

}  // namespace
}  // namespace cs
