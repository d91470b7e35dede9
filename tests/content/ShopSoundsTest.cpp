// The shop's sound cues in the built scene, on a mixer in the world: money collected rings coins,
// goods into the player's hands the pickup blip, a bought zone the purchase fanfare (its payments
// coins, its last one not), a level bought in the upgrade menu the level-up; the tune plays with
// the shop, and already on the title, from where it carries on into the shop. The first frames take the starting values silently. The last case is a headless run
// of the player bot that reaches a hire and a level-up as a player does, through input alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/PlayerBot.h"
#include "characters/Player.h"
#include "content/LevelValues.h"
#include "goods/ItemBox.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/audio/SoundMixer.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/LevelUpButton.h"
#include "tests/support/FindNamed.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShopSoundsTest : public ::testing::Test {
 protected:
  explicit ShopSoundsTest(bool bot = false) {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    mixer = &world.AddSystem<SoundMixer>();
    GameSession::Options options;
    options.bot = bot;
    GameSession::Setup(world, std::move(options));
    world.StepFrames(2, kFrame);
  }
  ~ShopSoundsTest() override {
    world.Clear();
    ProcessContext::Reset();
  }
  int Queued(SoundEffect e) const { return mixer->Queued(e); }
  static LevelValue& Money() { return *DataStore::Instance()->currentMoney; }
  template <typename T>
  T* Named(const std::string& name) const {
    return test::FindNamed<T>(world, name);
  }

  World world;
  SoundMixer* mixer = nullptr;
};

TEST_F(ShopSoundsTest, StartIsSilentAndMoneyChangesRingCoins) {
  for (int e = 0; e < SoundMixer::kEffects; ++e) EXPECT_EQ(Queued(static_cast<SoundEffect>(e)), 0) << e;
  EXPECT_TRUE(mixer->MusicPlaying()) << "the tune plays with the shop";
  Money().SetValue(Money().Value() + 50);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Queued(SoundEffect::Coins), 1);
  Money().SetValue(Money().Value() - 20);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Queued(SoundEffect::Coins), 2) << "money paid out rings coins too";
  EXPECT_EQ(Queued(SoundEffect::Fanfare), 0) << "a payment is not a purchase";
  EXPECT_EQ(Queued(SoundEffect::LevelUp), 0);
}

TEST_F(ShopSoundsTest, ABoughtZoneRingsTheFanfareOnceAndALevelBoughtTheLevelUp) {
  AdditiveObject* zone = Named<AdditiveObject>("PlantsZone");
  ASSERT_NE(zone, nullptr);
  Money().SetValue(5000);
  world.StepFrames(1, kFrame);
  const int coinsBefore = Queued(SoundEffect::Coins);
  Player* player = world.FindComponent<Player>();
  player->GetNode().SetPosition(zone->GetNode().Position());
  for (int i = 0; i < 900 && !zone->IsBought(); ++i) world.StepFrames(1, kFrame);
  ASSERT_TRUE(zone->IsBought());
  world.StepFrames(30, kFrame);
  EXPECT_EQ(Queued(SoundEffect::Fanfare), 1);
  EXPECT_GT(Queued(SoundEffect::Coins), coinsBefore) << "the payments drop in with coins";
  EXPECT_EQ(Queued(SoundEffect::LevelUp), 0);

  std::vector<LevelUpButton*> buttons;
  world.FindComponents(buttons, true);
  LevelUpButton* offer = nullptr;
  for (LevelUpButton* b : buttons) {
    if (b->Level() != nullptr && b->Level()->Value() >= 0) offer = b;
  }
  ASSERT_NE(offer, nullptr);
  // A level the shop raises by itself (as the shopper level follows the others) is no purchase.
  offer->Level()->SetValue(offer->Level()->Value() + 1);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Queued(SoundEffect::LevelUp), 0);
  const int coins = Queued(SoundEffect::Coins);
  offer->Level()->SetValue(offer->Level()->Value() + 1);
  Money().SetValue(Money().Value() - 100);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Queued(SoundEffect::LevelUp), 1);
  EXPECT_EQ(Queued(SoundEffect::Fanfare), 1);
  EXPECT_EQ(Queued(SoundEffect::Coins), coins) << "the level's price rings no coins of its own";
}

TEST_F(ShopSoundsTest, MutedTheCuesQueueNothingAndTheTuneIsSilent) {
  mixer->SetMuted(true);
  Money().SetValue(Money().Value() + 50);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Queued(SoundEffect::Coins), 0);
  std::vector<float> out(2048, 1.0f);
  mixer->Mix(out.data(), out.size());
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(ShopSoundsTest, TheTuneStopsWithTheShop) {
  ASSERT_TRUE(mixer->MusicPlaying());
  world.Clear();
  EXPECT_FALSE(mixer->MusicPlaying());
}

// The tune plays on the title and goes on into the shop where it was: what the mixer puts out
// across the change is one unbroken run of the tune, as a mixer that only ever played it makes.
TEST(TitleTune, PlaysOnTheTitleAndCarriesOnIntoTheShop) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  {
    World world;
    SoundMixer& mixer = world.AddSystem<SoundMixer>();
    GameSession::Options options;
    options.firstScene = "Title";
    GameSession::Setup(world, std::move(options));
    world.StepFrames(2, kFrame);
    ASSERT_TRUE(mixer.MusicPlaying()) << "the tune plays on the title";
    constexpr std::size_t kRun = 4096;
    std::vector<float> heard(3 * kRun);
    mixer.Mix(heard.data(), kRun);

    const Node* play = world.FindNode("PlayButton");
    ASSERT_NE(play, nullptr);
    const Rect r = play->GetComponent<RectTransform>()->CanvasRect();
    Input& input = *world.GetSystem<Input>();
    input.QueuePointerDown(r.position + r.size * 0.5f);
    world.StepFrames(1, kFrame);
    input.QueuePointerUp(r.position + r.size * 0.5f);
    mixer.Mix(heard.data() + kRun, kRun);
    world.Advance(2.5f, kFrame);
    ASSERT_EQ(world.SceneName(), "Shop");
    ASSERT_TRUE(mixer.MusicPlaying());
    mixer.Mix(heard.data() + 2 * kRun, kRun);

    SoundMixer alone;
    alone.PlayMusic();
    std::vector<float> tune(heard.size());
    alone.Mix(tune.data(), tune.size());
    for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_FLOAT_EQ(heard[i], tune[i]) << "sample " << i;
    world.Clear();
  }
  ProcessContext::Reset();
}

class ShopSoundsBotRun : public ShopSoundsTest {
 protected:
  ShopSoundsBotRun() : ShopSoundsTest(true) {}
};

TEST_F(ShopSoundsBotRun, AFreshShopPlayedByTheBotHiresAndLevelsUpWithTheirCues) {
  ASSERT_NE(world.GetSystem<PlayerBot>(), nullptr);
  // The bot hires its first worker in about half a minute and buys the first level of the
  // upgrade menu well within two.
  while (world.Time() < 120 && Queued(SoundEffect::LevelUp) == 0) world.StepFrames(60, kFrame);
  EXPECT_GE(Queued(SoundEffect::Fanfare), 1) << "the first hire";
  EXPECT_GE(Queued(SoundEffect::LevelUp), 1) << "a level bought in the upgrade menu";
  EXPECT_GE(Queued(SoundEffect::Pickup), 1);
  EXPECT_GE(Queued(SoundEffect::SaleDing), 1);
  EXPECT_GE(Queued(SoundEffect::TapeCut), 1);
  EXPECT_GE(Queued(SoundEffect::Coins), 1);
}

}  // namespace
}  // namespace cs
