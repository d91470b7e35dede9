// Shoppers: a whole visit (shelf, queue, register, out and back to the pool) with the speeds of
// the walk to the register, the want popup, waiting at an empty shelf, short and empty lists, and
// the kinds no open shelf takes.
#include <gtest/gtest.h>

#include "stations/CheckoutScene.h"

namespace cs::test {
namespace {

using CMode = Customer::Mode;

class CustomerTest : public CheckoutScene {
 protected:
  CustomerTest() {
    MakeShelf(0);
    MakeShelf(1);
    MakeShelf(2, false);  // not bought yet
    MakeRegister("Register1", {6, 0, 4});
    MakeManagers();
  }
  ~CustomerTest() override { world.Clear(); }

  Register& R() { return *registers[0]; }
  // Serves one piece: waits until the register is ready for an answer, then picks the right one.
  // Call it once for each piece held. A failed ASSERT leaves only this helper, so the calling test
  // goes on.
  void Serve() {
    ASSERT_TRUE(StepUntil([&] { return R().IsSellStandby(); }, 20));
    R().SelectAnswer(R().SuccessNumber());
  }
};

// Of the 3 pieces on shelf A the shopper takes the 2 on its list, leaving 1. It then needs two
// Serve calls, and the two pieces bring 200 in the register's money pool.
TEST_F(CustomerTest, AVisitTakesTheGoodsQueuesIsServedPieceByPieceAndEndsInThePool) {
  MakePlayer();
  PlayerOn(R());
  Stock(0, 3);
  Customer& c = Spawn({0, 0});
  // Read before the walk to the register, which changes both values, so they can be compared once
  // the shopper leaves.
  const float walkSpeed = c.Nav()->speed;
  const float walkAccel = c.Nav()->acceleration;
  ASSERT_TRUE(WaitForMode(c, CMode::LineUp));
  EXPECT_EQ(c.MyItemCount(), 2);
  EXPECT_EQ(shelves[0]->MyItemCount(), 1);
  ASSERT_TRUE(WaitForMode(c, CMode::BuyReady));
  EXPECT_FLOAT_EQ(c.Nav()->speed, 10.0f);
  EXPECT_FLOAT_EQ(c.Nav()->acceleration, 100.0f);
  EXPECT_EQ(c.MyRegister(), &R());
  Serve();
  Serve();
  ASSERT_TRUE(WaitForMode(c, CMode::Left, 5));
  EXPECT_FLOAT_EQ(c.Nav()->speed, walkSpeed) << "Left restores the speeds found at creation";
  EXPECT_FLOAT_EQ(c.Nav()->acceleration, walkAccel);
  EXPECT_EQ(R().myMoneyPool->MoneyValue(), 200);
  ASSERT_TRUE(WaitForMode(c, CMode::Disable, 30)) << "it walks back out to where it appeared";
  EXPECT_FALSE(c.GetNode().ActiveSelf());
  EXPECT_EQ(PoolManager::IdleCount("Shopper"), 1u);
}

// The popup figures cover the run of equal kinds around the current entry, not the whole list.
struct WantCase {
  const char* name;
  int stocked;  // pieces of kind 1 on shelf B
  int kind, wanted, have;
};

class CustomerWants : public CheckoutScene, public ::testing::WithParamInterface<WantCase> {
 protected:
  ~CustomerWants() override { world.Clear(); }
};

// The list is 1, 1, 1, 2. With nothing stocked the popup shows 3 wanted and 0 taken; with 2 pieces
// it shows 3 and 2, as the third entry is still open. With 3 pieces the first run is complete, and
// the shopper waits at the empty shelf C for kind 2, showing 1 and 0.
TEST_P(CustomerWants, ThePopupShowsTheRunOfTheWantedKindAndWhatIsAlreadyTaken) {
  const WantCase& w = GetParam();
  for (int k = 0; k < 3; ++k) MakeShelf(k);
  MakeRegister("Register1", {6, 0, 4});
  MakeManagers();
  Stock(1, w.stocked);
  Customer& c = Spawn({1, 1, 1, 2});
  ASSERT_TRUE(WaitForMode(c, CMode::Get));
  // When some pieces are available the shopper first takes those, so the popup can appear well
  // after the mode becomes Get.
  ASSERT_TRUE(StepUntil([&] { return c.popup->GetNode().ActiveSelf(); }, 20));
  EXPECT_EQ(c.GetNeedItem(), w.kind);
  EXPECT_EQ(c.popup->maxCount->text, std::to_string(w.wanted));
  EXPECT_EQ(c.popup->haveCount->text, std::to_string(w.have));
}

INSTANTIATE_TEST_SUITE_P(Characters, CustomerWants,
                         ::testing::Values(WantCase{"FirstEntry", 0, 1, 3, 0}, WantCase{"ThirdEntry", 2, 1, 3, 2},
                                           WantCase{"FourthEntry", 3, 2, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerTest, AtAnEmptyShelfTheShopperWaitsWithThePopupAndTakesTheGoodsWithinASecondOfTheirArrival) {
  Customer& c = Spawn({1});
  ASSERT_TRUE(WaitForMode(c, CMode::Get));
  EXPECT_TRUE(c.popup->GetNode().ActiveSelf()) << "shown at once";
  // Long enough to cover many retries, so giving up after a few of them would show.
  Seconds(10.0f);
  EXPECT_EQ(c.CurrentMode(), CMode::Get) << "missing goods never make a shopper give up";
  Stock(1, 1);
  Seconds(1.0f);
  EXPECT_FALSE(c.popup->GetNode().ActiveSelf());
  EXPECT_EQ(shelves[1]->MyItemCount(), 0) << "taken at the next retry";
  // Compared with >= because the shopper may already have gone past LineUp when the condition is
  // checked.
  ASSERT_TRUE(StepUntil([&] { return c.CurrentMode() >= CMode::LineUp; }, 1.0f));
  EXPECT_EQ(c.MyItemCount(), 1);
}

struct ListCase {
  const char* name;
  std::vector<int> list;
  int lineUpWith;  // pieces held when lining up; -1: walks out with nothing
  int shelfATaken, shelfBTaken;
};

class CustomerLists : public CustomerTest, public ::testing::WithParamInterface<ListCase> {};

// Shelf C is closed in this fixture, so entries of kind 2 are passed over: {2, 0} takes one piece
// from A, and {1, 2} lines up with the one from B. An empty list counts as a want for one piece of
// kind 0. With {2, 2} nothing can be had, so the shopper goes straight to Left.
TEST_P(CustomerLists, ShortListsLineUpAtOnceAndKindsWithoutAnOpenShelfAreSkipped) {
  const ListCase& c = GetParam();
  Stock(0, 3);
  Stock(1, 3);
  Customer& s = Spawn(c.list);
  const bool leaves = c.lineUpWith < 0;
  ASSERT_TRUE(StepUntil([&] { return s.CurrentMode() == (leaves ? CMode::Left : CMode::LineUp); }, 30));
  EXPECT_EQ(s.MyItemCount(), leaves ? 0 : c.lineUpWith);
  EXPECT_EQ(shelves[0]->MyItemCount(), 3 - c.shelfATaken);
  EXPECT_EQ(shelves[1]->MyItemCount(), 3 - c.shelfBTaken);
  if (leaves) {
    // A shopper without goods must not hold a place in the queue, where it would block those
    // behind it.
    EXPECT_TRUE(queue->Customers().empty());
    ASSERT_TRUE(WaitForMode(s, CMode::Disable, 30)) << "it walks out instead of waiting for ever";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CustomerLists,
    ::testing::Values(ListCase{"SingleEntry", {1}, 1, 0, 1}, ListCase{"EmptyListLooksForKindZero", {}, 1, 1, 0},
                      ListCase{"ClosedShelfSkipped", {2, 0}, 1, 1, 0}, ListCase{"ClosedShelfLast", {1, 2}, 1, 0, 1},
                      ListCase{"NothingOnOpenShelves", {2, 2}, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::test
