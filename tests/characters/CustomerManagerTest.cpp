// Shopper spawning: the interval, the cap from the saved shopper level (re-use through the pool),
// the first shopper's special want, and the ordinary lists' lengths and kinds.
#include <gtest/gtest.h>

#include <set>

#include "stations/CheckoutScene.h"

namespace cs::test {
namespace {

class CustomerManagerTest : public CheckoutScene {
 protected:
  // Runs before the base fixture's destructor, so the shoppers are gone while the base members are
  // still alive.
  ~CustomerManagerTest() override { world.Clear(); }

  // Tests set the rate, the level and any table limits before this call. With shelfCOpen false the
  // third shelf exists but is closed.
  void Shop(bool shelfCOpen = true) {
    MakeShelf(0);
    MakeShelf(1);
    MakeShelf(2, shelfCOpen);
    MakeRegister("Register1", {6, 0, 4});
    MakeManagers();
  }
  std::size_t Active() const { return customers->ActiveCustomers().size(); }
};

// With a 15 second interval the checks fall at 14.9, 15.1, 29.9 and 30.2 seconds, which pins the
// first arrival just past 15 and the second around 30.
TEST_F(CustomerManagerTest, ShoppersArriveEveryIntervalTheFirstAfterSlightlyMoreThanOne) {
  customerRate = 15.0f;
  customerLevel->SetValue(10);
  Shop();
  Seconds(14.9f);
  EXPECT_EQ(Active(), 0u);
  Seconds(0.2f);
  EXPECT_EQ(Active(), 1u);
  Seconds(14.8f);
  EXPECT_EQ(Active(), 1u);
  Seconds(0.3f);
  EXPECT_EQ(Active(), 2u);
}

struct CapCase {
  const char* name;
  int level;
  std::size_t made;
};

class CustomerCaps : public CustomerManagerTest, public ::testing::WithParamInterface<CapCase> {};

// Ten seconds at one arrival per second would bring far more than three shoppers, so the count
// shows the cap at work. Taking one out must free a place that the same object fills again: with
// level 3 the active count goes 3, 2, 3 while the total stays 3.
TEST_P(CustomerCaps, TheSavedLevelCapsTheShopperObjectsAndAFurtherArrivalWaitsForOneToLeave) {
  customerRate = 1.0f;
  customerLevel->SetValue(GetParam().level);
  Shop();
  Seconds(10.0f);  // nothing on the shelves: everyone waits at a shelf
  EXPECT_EQ(customers->AllCustomers().size(), GetParam().made);
  EXPECT_EQ(Active(), GetParam().made);
  // At level 0 nobody was made, and front() on an empty list would be undefined.
  if (GetParam().made == 0) return;
  Customer* first = customers->ActiveCustomers().front();
  // Hands the shopper back by hand, deactivating it first and then returning it to the manager,
  // which drops it from the active list.
  first->GetNode().SetActive(false);
  customers->RePool(first);
  EXPECT_EQ(Active(), GetParam().made - 1);
  Seconds(1.1f);
  EXPECT_EQ(Active(), GetParam().made) << "the pooled shopper came back";
  EXPECT_EQ(customers->AllCustomers().size(), GetParam().made) << "and was not counted twice";
}

INSTANTIATE_TEST_SUITE_P(Characters, CustomerCaps,
                         ::testing::Values(CapCase{"LevelThree", 3, 3}, CapCase{"LevelZero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerManagerTest, TheFirstShopperWantsOnePieceOfTheFullestOpenShelfAndKeepsThatKindOfList) {
  customerRate = 1.0f;
  customerLevel->SetValue(1);
  Shop(false);
  Stock(0, 2);
  Stock(1, 5);
  // Shelf C is switched on only while it is being filled, then closed again, so its 9 pieces must
  // not count and shelf B with 5 wins.
  shelves[2]->GetNode().SetActive(true);
  Stock(2, 9);
  shelves[2]->GetNode().SetActive(false);  // the fullest shelf, but not open
  Seconds(1.1f);
  ASSERT_EQ(Active(), 1u);
  Customer* c = customers->ActiveCustomers().front();
  EXPECT_TRUE(c->BananaFlag());
  EXPECT_TRUE(customers->FirstCustomerFlag());
  EXPECT_EQ(c->LookingItems(), std::vector<int>{1});
  // The same object, handed out again, wants the same kind of list.
  ASSERT_TRUE(StepUntil([&] { return c->CurrentMode() == Customer::Mode::LineUp; }, 20));
  c->GetNode().SetActive(false);
  customers->RePool(c);
  // Shelf A now holds 2 + 8 = 10 and shelf B 5 - 1 = 4, because the shopper took its piece before
  // lining up. The want therefore moves from kind 1 to kind 0, still as a single piece.
  Stock(0, 8);
  Seconds(1.1f);
  ASSERT_EQ(Active(), 1u);
  EXPECT_EQ(customers->ActiveCustomers().front(), c);
  EXPECT_EQ(c->LookingItems(), std::vector<int>{0});
}

struct DrawCase {
  const char* name;
  int level;
  int limitLine;       // customerNeedItemLimitLine
  bool shelfCOpen;
  std::size_t shortest;
  std::set<int> kinds;
};

class CustomerDraws : public CustomerManagerTest, public ::testing::WithParamInterface<DrawCase> {};

// Draws 300 lists so that each expected length and kind turns up. The same vector is passed each
// time, so OrdinaryList has to replace its contents; if it appended, the longest length would pass
// 3.
TEST_P(CustomerDraws, ListsHaveOneToThreeEntriesOfTheKindsTheMoneyAllows) {
  const DrawCase& c = GetParam();
  table->customerNeedItemLimitLine = c.limitLine;
  customerLevel->SetValue(c.level);
  Shop(c.shelfCOpen);
  std::set<int> kinds;
  std::set<std::size_t> lengths;
  std::vector<int> list;
  for (int i = 0; i < 300; ++i) {
    customers->OrdinaryList(list);
    lengths.insert(list.size());
    kinds.insert(list.begin(), list.end());
  }
  // The set is ordered, so its first element is the shortest list seen and its last the longest.
  EXPECT_EQ(*lengths.begin(), c.shortest);
  EXPECT_EQ(*lengths.rbegin(), 3u);
  EXPECT_EQ(kinds, c.kinds);
}

// A limit of 1000 keeps the shop below the line, so only kinds with an open shelf are drawn: 0 and
// 1 while C is closed. A limit of -1 puts it above the line, and kind 2 appears although its shelf
// is closed. At level 14 the shortest list has two entries, and the open shelf C lets kind 2 in
// despite the high limit.
INSTANTIATE_TEST_SUITE_P(
    Characters, CustomerDraws,
    ::testing::Values(DrawCase{"PoorShopperOpenShelvesOnly", 3, 1000, false, 1, {0, 1}},
                      DrawCase{"RichShopperAnyKind", 3, -1, false, 1, {0, 1, 2}},
                      DrawCase{"TopLevelNoSingleItems", 14, 1000, true, 2, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerManagerTest, APoorShopWithoutAnyOpenShelfStillDrawsAndItsShoppersWalkOut) {
  table->customerNeedItemLimitLine = 1000;
  customerRate = 1.0f;
  customerLevel->SetValue(3);
  MakeShelf(0, false);
  MakeRegister("Register1", {6, 0, 4});
  MakeManagers();
  std::vector<int> list;
  customers->OrdinaryList(list);
  // With no open shelf to choose from, the draw still has to return something instead of an empty
  // list.
  EXPECT_FALSE(list.empty());
  Seconds(1.1f);
  ASSERT_EQ(Active(), 1u);
  Customer* c = customers->ActiveCustomers().front();
  EXPECT_EQ(c->LookingItems(), std::vector<int>{0}) << "the first shopper's want without an open shelf";
  // Kind 0 has only a closed shelf, so the shopper skips it and goes out without goods instead of
  // waiting there.
  ASSERT_TRUE(StepUntil([&] { return c->CurrentMode() == Customer::Mode::Disable; }, 40));
  EXPECT_EQ(c->MyItemCount(), 0);
}

}  // namespace
}  // namespace cs::test
