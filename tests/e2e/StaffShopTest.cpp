// The staff in the shop scene as the game builds it: none hired in a new game, all five with the
// developer's flag, each at its spot and in its uniform; and the shop running on staff alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/GameSession.h"
#include "characters/AIWorker.h"
#include "characters/Player.h"
#include "content/LevelValues.h"
#include "content/ShopLayout.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelValue.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class StaffShop : public ::testing::Test {
 protected:
  StaffShop() {
    ProcessContext::Reset();
    Settings::Install(store);
  }
  ~StaffShop() override {
    world.Clear();
    ProcessContext::Reset();
  }

  void Start(bool hireStaff = false) {
    GameSession::Options options;
    options.hireStaff = hireStaff;
    GameSession::Setup(world, std::move(options));
    world.FindComponents(staff, true);
  }
  /// A saved value as a previous run left it.
  void Saved(LevelValues::Entry entry, int value) { store->SetInt(LevelValues::Key(entry), value); }

  AIWorker* Named(const char* name) const {
    for (AIWorker* w : staff) {
      if (w->GetNode().Name() == name) return w;
    }
    return nullptr;
  }

  template <class F>
  bool StepUntil(F done, float limit) {
    const double end = world.Time() + limit;
    while (!done()) {
      if (world.Time() > end) return false;
      world.Step(kFrame);
    }
    return true;
  }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  World world;
  std::vector<AIWorker*> staff;
};

TEST_F(StaffShop, ANewGameHasFiveStaffNoneOfThemHired) {
  Start();
  ASSERT_EQ(staff.size(), 5u);
  for (const AIWorker* w : staff) {
    EXPECT_FALSE(w->GetNode().ActiveSelf()) << w->GetNode().Name();
    ASSERT_NE(w->LevelWork, nullptr);
    EXPECT_EQ(w->LevelWork->Value(), -1);
  }
  world.StepFrames(60, kFrame);
  for (const AIWorker* w : staff) EXPECT_FALSE(w->GetNode().ActiveInHierarchy());
}

TEST_F(StaffShop, TheDeveloperFlagHiresAllFiveAtTheirSpots) {
  Start(true);
  ASSERT_EQ(staff.size(), 5u);
  world.StepFrames(2, kFrame);
  using S = ShopLayout::Staff;
  const struct {
    const char* name;
    Worker::Type type;
    glm::vec3 spot;
  } expected[] = {{"BackStaff1", Worker::Type::Back, S::kBackStandby[0]},
                  {"BackStaff2", Worker::Type::Back, S::kBackStandby[1]},
                  {"BackStaff3", Worker::Type::Back, S::kBackStandby[2]},
                  {"FrontStaff1", Worker::Type::Front, S::kFrontStandby[0]},
                  {"FrontStaff2", Worker::Type::Front, S::kFrontStandby[1]}};
  for (const auto& e : expected) {
    const AIWorker* w = Named(e.name);
    ASSERT_NE(w, nullptr) << e.name;
    EXPECT_TRUE(w->GetNode().ActiveInHierarchy()) << e.name;
    EXPECT_EQ(w->myType, e.type) << e.name;
    EXPECT_EQ(w->LevelWork->Value(), 0) << e.name;
    EXPECT_LT(Flat(w->GetNode().Position(), e.spot), 0.5f) << e.name;
    EXPECT_NE(w->myBox, nullptr) << e.name;
    EXPECT_NE(w->gaugeUIManager, nullptr) << e.name;
  }
}

TEST_F(StaffShop, ABackStaffMemberAloneBringsTheTrucksGoodsToTheShelf) {
  Saved(LevelValues::BackWorker1Work, 0);
  Start();
  const AIWorker* back = Named("BackStaff1");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->GetNode().ActiveSelf());
  const auto* shelf = world.FindComponent<ItemShelves>();
  ASSERT_NE(shelf, nullptr);
  // The truck delivers, the staff member unpacks, fetches and fills the shelf; the player idles.
  EXPECT_TRUE(StepUntil([&] { return shelf->MyItemCount() >= 3; }, 180.0f));
}

TEST_F(StaffShop, WithOneBackAndOneFrontStaffMemberASaleIsPaidIntoThePileWithinFiveMinutes) {
  Saved(LevelValues::BackWorker1Work, 0);
  Saved(LevelValues::FrontWorker1Work, 0);
  Start();
  std::vector<MoneyPool*> piles;
  world.FindComponents(piles, true);
  ASSERT_FALSE(piles.empty());
  const auto paidIn = [&] {
    long long sum = 0;
    for (const MoneyPool* p : piles) sum += p->PaidIn();
    return sum;
  };
  // The player never moves: the truck delivers, the back staff member unpacks and shelves, a
  // shopper buys, the front staff member serves it.
  EXPECT_TRUE(StepUntil([&] { return paidIn() > 0; }, 300.0f)) << "no sale after " << world.Time() << " s";
  const Player* player = world.FindComponent<Player>();
  EXPECT_EQ(player->MyItemCount(), 0);
}

}  // namespace
}  // namespace cs
