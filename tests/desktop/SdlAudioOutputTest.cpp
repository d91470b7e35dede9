// The SDL audio backend on SDL's dummy driver: it opens, keeps a short lead of mixed sound queued
// without waiting on the device, and with no usable driver the game goes on in silence.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/SdlAudioOutput.h"
#include "platform/audio/SoundMixer.h"
#include "platform/context/ProcessContext.h"

namespace cs {
namespace {

class SdlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessContext::Reset(); }
  void TearDown() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
    ProcessContext::Reset();
  }
};

TEST_F(SdlAudioOutputTest, TheDummyDriverPlaysAndThePumpKeepsAShortLead) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SoundMixer mixer;
  SdlAudioOutput out(mixer);
  ASSERT_TRUE(out.Open());
  EXPECT_EQ(out.Driver(), "dummy");
  mixer.Play(SoundEffect::SaleDing);
  const int first = out.Pump();
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 8 * SdlAudioOutput::kChunkFrames) << "one pump is bounded";
  // Right after, the lead is full: a second pump queues nothing more (or only what played since).
  EXPECT_LE(out.Pump(), SdlAudioOutput::kChunkFrames);
}

TEST_F(SdlAudioOutputTest, NoUsableDriverLeavesItClosedAndPumpingIsHarmless) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  SoundMixer mixer;
  SdlAudioOutput out(mixer);
  EXPECT_FALSE(out.Open());
  EXPECT_FALSE(out.IsOpen());
  mixer.Play(SoundEffect::Coins);
  EXPECT_EQ(out.Pump(), 0);
  EXPECT_EQ(mixer.Queued(SoundEffect::Coins), 1);
}

}  // namespace
}  // namespace cs
