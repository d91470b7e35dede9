// The shop's additions as the scene builds them: register 2's zone offers register 3's once bought
// (the register manager's chain), the registers and piles wait hidden, shelf A's top board raises
// its capacity, and decoration raises the shopper level through the tuner. The player is placed by
// hand here; the end-to-end test walks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "content/LevelValues.h"
#include "content/ShopGrowth.h"
#include "goods/ItemShelves.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "upgrades/AdditiveObject.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShopGrowthScene : public ::testing::Test {
 protected:
  ShopGrowthScene() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    player = world.FindComponent<Player>();
    world.StepFrames(2, kFrame);
  }
  ~ShopGrowthScene() override {
    world.Clear();
    ProcessContext::Reset();
  }

  AdditiveObject* Zone(const std::string& name) const {
    std::vector<AdditiveObject*> all;
    world.FindComponents(all, true);
    for (AdditiveObject* z : all) {
      if (z->GetNode().Name() == name) return z;
    }
    return nullptr;
  }
  bool Shown(const std::string& name) const {
    const Node* n = world.FindNode(name);
    return n != nullptr && n->ActiveInHierarchy();
  }
  /// Puts the player in the zone and waits until it is bought (false after 10 s).
  bool Buy(AdditiveObject& zone) {
    player->GetNode().SetPosition(zone.GetNode().Position());
    for (int i = 0; i < 600 && zone.GetNode().ActiveSelf(); ++i) world.StepFrames(1, kFrame);
    player->GetNode().SetPosition({2.5f, 0, 3.5f});
    world.StepFrames(40, kFrame);
    return !zone.GetNode().ActiveSelf();
  }
  static LevelValue& Money() { return *DataStore::Instance()->currentMoney; }

  World world;
  Player* player = nullptr;
};

TEST_F(ShopGrowthScene, Register2OffersRegister3AndBringsItsPile) {
  AdditiveObject* second = Zone("Register2Zone");
  AdditiveObject* third = Zone("Register3Zone");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(second->NextObject(), third) << "chained by the register manager";
  EXPECT_EQ(second->GetNode().Parent(), nullptr) << "detached from the register";
  EXPECT_TRUE(second->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(third->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(Shown("Register2"));
  EXPECT_FALSE(Shown("Register3"));
  EXPECT_FALSE(Shown("Register2Pile"));

  Money().SetValue(5000);
  ASSERT_TRUE(Buy(*second));
  EXPECT_EQ(Money().Value(), 5000 - 800);
  EXPECT_TRUE(Shown("Register2"));
  EXPECT_TRUE(Shown("Register2Pile"));
  EXPECT_TRUE(third->GetNode().ActiveInHierarchy()) << "register 3 is offered now";
  EXPECT_FALSE(Shown("Register3"));
}

TEST_F(ShopGrowthScene, TheTopBoardWidensShelfAAndDecorationDrawsShoppers) {
  const LevelValue& shoppers = *world.FindNode("CustomerCount")->GetComponent<LevelValue>();
  const int before = shoppers.Value();
  EXPECT_EQ(before, 3) << "the tuner's lower bound with nothing hired or bought";
  Money().SetValue(5000);
  ASSERT_TRUE(Buy(*Zone("PlantsZone")));
  EXPECT_EQ(shoppers.Value(), before + 1);

  ASSERT_TRUE(Buy(*Zone("ShelfBZone")));
  AdditiveObject* top = Zone("ShelfATopZone");
  ASSERT_TRUE(top->GetNode().ActiveInHierarchy()) << "offered after shelf B";
  ItemShelves* shelfA = world.FindNode("ShelfA")->GetComponent<ItemShelves>();
  EXPECT_EQ(shelfA->maxItemCount.Value(), 16);
  ASSERT_TRUE(Buy(*top));
  EXPECT_EQ(shelfA->maxItemCount.Value(), ShopGrowth::kShelfATopCapacity);
  EXPECT_EQ(Money().Value(), 5000 - 300 - 400 - 600);
}

}  // namespace
}  // namespace cs
