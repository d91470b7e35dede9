// The shop's sound cues in the built scene, on a mixer in the world: money gained rings coins,
// money spent the purchase fanfare, goods into the player's hands the pickup blip. The first
// frames take the starting values silently.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "goods/ItemBox.h"
#include "platform/audio/SoundMixer.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShopSoundsTest : public ::testing::Test {
 protected:
  ShopSoundsTest() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    mixer = &world.AddSystem<SoundMixer>();
    GameSession::Setup(world, {});
    world.StepFrames(2, kFrame);
  }
  ~ShopSoundsTest() override {
    world.Clear();
    ProcessContext::Reset();
  }
  World world;
  SoundMixer* mixer = nullptr;
};

TEST_F(ShopSoundsTest, StartIsSilentAndMoneyChangesRingTheirCues) {
  for (int e = 0; e < SoundMixer::kEffects; ++e) EXPECT_EQ(mixer->Queued(static_cast<SoundEffect>(e)), 0) << e;
  LevelValue& money = *DataStore::Instance()->currentMoney;
  money.Level().SetValue(money.Value() + 50);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(mixer->Queued(SoundEffect::Coins), 1);
  money.Level().SetValue(money.Value() - 20);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(mixer->Queued(SoundEffect::Fanfare), 1);
  EXPECT_EQ(mixer->Queued(SoundEffect::Coins), 1);
}

TEST_F(ShopSoundsTest, MutedTheCuesQueueNothing) {
  mixer->SetMuted(true);
  LevelValue& money = *DataStore::Instance()->currentMoney;
  money.Level().SetValue(money.Value() + 50);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(mixer->Queued(SoundEffect::Coins), 0);
}

}  // namespace
}  // namespace cs
