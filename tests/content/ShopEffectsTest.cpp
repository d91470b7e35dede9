// The shop's effects in the built scene: the level-up stars follow the same rule as the level-up
// sound. A level bought (it rises in the frame its price leaves the purse) plays them; a level
// the shop raises by itself plays nothing, and a bought zone, which raises the shopper level
// with it, plays only its confetti.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/ParticleSystem.h"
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

class ShopEffectsTest : public ::testing::Test {
 protected:
  ShopEffectsTest() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    world.StepFrames(2, kFrame);
    stars = Named<ParticleSystem>("LevelUp");
    confetti = Named<ParticleSystem>("Confetti");
  }
  ~ShopEffectsTest() override {
    world.Clear();
    ProcessContext::Reset();
  }
  static LevelValue& Money() { return *DataStore::Instance()->currentMoney; }
  template <typename T>
  T* Named(const std::string& name) const {
    return test::FindNamed<T>(world, name);
  }
  /// Steps `frames` frames; true when the effect showed particles in any of them.
  bool Showed(const ParticleSystem& fx, int frames) {
    bool seen = false;
    for (int i = 0; i < frames; ++i) {
      world.Step(kFrame);
      seen = seen || fx.IsPlaying();
    }
    return seen;
  }

  World world;
  ParticleSystem* stars = nullptr;
  ParticleSystem* confetti = nullptr;
};

TEST_F(ShopEffectsTest, ABoughtZonePlaysItsConfettiAndNoStars) {
  ASSERT_TRUE(stars != nullptr && confetti != nullptr);
  AdditiveObject* zone = Named<AdditiveObject>("PlantsZone");
  ASSERT_NE(zone, nullptr);
  Money().SetValue(5000);
  world.StepFrames(1, kFrame);
  world.FindComponent<Player>()->GetNode().SetPosition(zone->GetNode().Position());
  bool starsShown = false, confettiShown = false;
  for (int i = 0; i < 900 && !zone->IsBought(); ++i) {
    starsShown = Showed(*stars, 1) || starsShown;
    confettiShown = confettiShown || confetti->IsPlaying();
  }
  ASSERT_TRUE(zone->IsBought());
  starsShown = Showed(*stars, 60) || starsShown;
  EXPECT_TRUE(confettiShown || confetti->IsPlaying()) << "the zone's confetti";
  EXPECT_FALSE(starsShown) << "the shopper level the zone raises with it is no level-up";
}

TEST_F(ShopEffectsTest, OnlyALevelBoughtPlaysTheStars) {
  ASSERT_NE(stars, nullptr);
  std::vector<LevelUpButton*> buttons;
  world.FindComponents(buttons, true);
  LevelUpButton* offer = nullptr;
  for (LevelUpButton* b : buttons) {
    if (b->Level() != nullptr && b->Level()->Value() >= 0) offer = b;
  }
  ASSERT_NE(offer, nullptr);
  Money().SetValue(5000);
  world.StepFrames(1, kFrame);
  struct Case {
    const char* what;
    int price;
    bool stars;
  } const cases[] = {{"a level bought", 100, true},
                     {"a level the shop raises by itself", 0, false},
                     {"the next level bought", 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 600 && stars->IsPlaying(); ++i) world.Step(kFrame);
    ASSERT_FALSE(stars->IsPlaying()) << "the last stars have gone";
    offer->Level()->SetValue(offer->Level()->Value() + 1);
    Money().SetValue(Money().Value() - c.price);
    EXPECT_EQ(Showed(*stars, 10), c.stars);
  }
}

}  // namespace
}  // namespace cs
