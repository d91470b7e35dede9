// Staff: back staff fetching, shelving and unpacking on their own, the station claim, the hire
// state. Driven through the game root and the real containers and station.
#include <gtest/gtest.h>

#include "StaffScene.h"

namespace cs::test {
namespace {

using Mode = Worker::Mode;

class AIWorkerTest : public StaffScene {};

TEST_F(AIWorkerTest, BackStaffCarriesStockToTheShelfOnItsOwnAndReturnsToStandby) {
  MakeStation();
  FillStock(0, 3);
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);

  // Handed its first piece, it leaves for the shelf at once, while the stock still holds goods.
  ASSERT_TRUE(RunUntil([&] { return staff.MyItemCount() > 0; }, 20.0f));
  EXPECT_EQ(staff.CurrentMode(), Mode::Shelves);
  EXPECT_EQ(stocks[0]->MyItemCount(), 2);

  ASSERT_TRUE(RunUntil([&] { return shelves[0]->MyItemCount() == 3; }, 60.0f));
  EXPECT_EQ(stocks[0]->MyItemCount(), 0);
  // Nothing left to fetch or unpack: back to its spot, waiting.
  ASSERT_TRUE(RunUntil([&] { return staff.CurrentMode() == Mode::Idle && staff.IsNavGoal(); }, 20.0f));
  EXPECT_LT(Flat(staff.GetNode().Position(), kStandby), 1.0f);
}

struct TwoKindsCase {
  const char* name;
  int onShelfA;
  int onShelfB;
  int expectedShelf;
};

class AIWorkerTwoKinds : public StaffScene, public ::testing::WithParamInterface<TwoKindsCase> {};

TEST_P(AIWorkerTwoKinds, CarriesToTheEmptierShelfTheEarlierOnATie) {
  const TwoKindsCase c = GetParam();
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  FillShelf(0, c.onShelfA);
  FillShelf(1, c.onShelfB);
  Give(staff, 0, 1);
  Give(staff, 1, 1);
  EXPECT_EQ(staff.CurrentMode(), Mode::Shelves);
  EXPECT_LT(Flat(staff.Nav()->Destination(), ShelfAt(c.expectedShelf)), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return shelves[c.expectedShelf]->MyItemCount() > (c.expectedShelf == 0 ? c.onShelfA : c.onShelfB); },
                       30.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, AIWorkerTwoKinds,
                         ::testing::Values(TwoKindsCase{"FewerOnB", 3, 1, 1}, TwoKindsCase{"TieGoesToA", 2, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIWorkerTest, EmptyStockSendsStaffToUnpackAndThePlayerAtTheStationSendsItIdle) {
  MakeStation();
  Deliver(0, 3);
  MakePlayer();
  StartGame(*player);
  ASSERT_EQ(station->CurrentWorker(), player);

  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  Seconds(5);
  // The station is the player's: the staff member keeps to its spot and claims nothing.
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  EXPECT_LT(Flat(staff.GetNode().Position(), kStandby), 1.0f);

  player->GameEnd();
  StepOff(*player);
  // It decides again, claims the station, walks over and is taken in; the box ends in the stock.
  ASSERT_TRUE(RunUntil([&] { return station->CurrentWorker() == &staff; }, 15.0f));
  EXPECT_EQ(station->ReserveWorker(), nullptr) << "the station drops the claim when it takes the worker in";
  EXPECT_EQ(staff.CurrentMode(), Mode::PlayUnpacking);
  ASSERT_TRUE(RunUntil([&] { return stocks[0]->MyItemCount() == 3; }, 15.0f));
  // Nothing left to unpack: a second later it searches, fetches the goods and leaves the station.
  ASSERT_TRUE(RunUntil([&] { return station->CurrentWorker() == nullptr; }, 10.0f));
  ASSERT_TRUE(RunUntil([&] { return shelves[0]->MyItemCount() == 3; }, 60.0f));
}

TEST_F(AIWorkerTest, APlayerSteppingOnDropsTheClaimOfTheStaffOnItsWay) {
  MakeStation();
  Deliver(0, 2);
  MakePlayer();
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  ASSERT_TRUE(RunUntil([&] { return station->ReserveWorker() == &staff; }, 5.0f));
  EXPECT_EQ(staff.CurrentMode(), Mode::Unpacking);

  StepOn(*player);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
  Seconds(3);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  EXPECT_NE(station->CurrentWorker(), &staff);

  StepOff(*player);
  ASSERT_TRUE(RunUntil([&] { return station->CurrentWorker() == &staff; }, 15.0f));
}

TEST_F(AIWorkerTest, AStaffMemberWalkingOntoTheStationNeverTakesItFromAnother) {
  MakeStation();
  Deliver(0, 3);
  Staff& first = MakeAIWorker("First");
  StartShop({&first});
  ASSERT_TRUE(RunUntil([&] { return station->CurrentWorker() == &first; }, 15.0f));
  Staff& second = MakeAIWorker("Second", Worker::Type::Back, kStandby + glm::vec3(0, 0, -2));
  StepOn(second);
  Step();
  EXPECT_EQ(station->CurrentWorker(), &first);
  EXPECT_EQ(first.CurrentMode(), Mode::PlayUnpacking);
  EXPECT_NE(second.CurrentMode(), Mode::PlayUnpacking);
}

struct FullShelvesCase {
  const char* name;
  bool boxWaiting;
};

class AIWorkerFullShelves : public StaffScene, public ::testing::WithParamInterface<FullShelvesCase> {};

TEST_P(AIWorkerFullShelves, GoodsForFullShelvesAreThrownAwayOnlyToUnpack) {
  const FullShelvesCase c = GetParam();
  MakeStation();
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  FillShelf(0, shelfCapacity);
  const std::size_t idleBefore = IdlePieces(0);
  Give(staff, 0, 2);
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle) << "no shelf has room and nothing waits to be unpacked";
  if (c.boxWaiting) Deliver(1, 2);
  Seconds(2);
  if (c.boxWaiting) {
    EXPECT_EQ(staff.CurrentMode(), Mode::Unpacking);
    EXPECT_EQ(staff.MyItemCount(), 0);
    EXPECT_EQ(IdlePieces(0), idleBefore + 2) << "the carried goods go back to their pool";
    EXPECT_EQ(station->ReserveWorker(), &staff);
  } else {
    EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
    EXPECT_EQ(staff.MyItemCount(), 2) << "it keeps them while it waits";
    EXPECT_EQ(station->ReserveWorker(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AIWorkerFullShelves,
                         ::testing::Values(FullShelvesCase{"BoxWaiting", true}, FullShelvesCase{"NothingToUnpack", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIWorkerTest, LeavingUnpackingBeforeArrivingDropsTheClaim) {
  MakeStation();
  Deliver(0, 2);
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  ASSERT_TRUE(RunUntil([&] { return station->ReserveWorker() == &staff; }, 5.0f));
  // Every stock box fills up while it walks: there is no room for what it would unpack.
  for (int k = 0; k < kGoodsKinds; ++k) FillStock(k, stockCapacity);
  Step();
  EXPECT_EQ(staff.CurrentMode(), Mode::UnpackingDurationEnd);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  Seconds(1.1f);
  EXPECT_NE(staff.CurrentMode(), Mode::UnpackingDurationEnd) << "a second later it searches again";
}

struct NoShelfCase {
  const char* name;
  bool boxWaiting;
};

class AIWorkerNoShelfForStock : public StaffScene, public ::testing::WithParamInterface<NoShelfCase> {};

// Goods wait in the back yard, but no open shelf takes them: nothing to fetch.
TEST_P(AIWorkerNoShelfForStock, UnpacksOrWaitsAtItsSpotAndNeverWalksToThatStock) {
  const NoShelfCase c = GetParam();
  MakeStation();
  // Kind C goes to a stock box whose shelf is closed too, so unpacking it adds nothing to fetch.
  if (c.boxWaiting) Deliver(2, 2);
  FillStock(1, 4);
  shelves[1]->GetNode().SetActive(false);
  shelves[2]->GetNode().SetActive(false);
  Staff& staff = MakeAIWorker();
  StartShop({&staff});
  EXPECT_EQ(staff.FindMaxNeedItemID(stockManager->BackYardItems()), -1);

  float nearest = 1e9f;
  bool unpacked = false;
  for (int i = 0; i < 15 * kFramesPerSecond; ++i) {
    Step();
    nearest = std::min(nearest, Flat(staff.GetNode().Position(), StockAt(1)));
    unpacked = unpacked || station->CurrentWorker() == &staff;
  }
  EXPECT_GT(nearest, 2.0f) << "it never walks to the stock no shelf takes";
  EXPECT_EQ(staff.MyItemCount(), 0);
  EXPECT_EQ(unpacked, c.boxWaiting);
  EXPECT_EQ(stocks[2]->MyItemCount(), c.boxWaiting ? 2 : 0);
  // Then nothing is left to do: it waits at its spot.
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
  EXPECT_LT(Flat(staff.GetNode().Position(), kStandby), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIWorkerNoShelfForStock,
                         ::testing::Values(NoShelfCase{"BoxWaiting", true}, NoShelfCase{"NothingToUnpack", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIWorkerTest, HiddenBelowWorkLevelZeroAndBroughtInAtItsSpotWhenHired) {
  MakeStation();
  Deliver(0, 2);
  LevelValue& work = Level("Work", -1);
  Staff& staff = MakeAIWorker("Back", Worker::Type::Back, kStandby, &work);
  StartShop({&staff});
  Seconds(5);
  EXPECT_FALSE(staff.GetNode().ActiveSelf());
  EXPECT_EQ(station->ReserveWorker(), nullptr) << "a hidden staff member does nothing";

  work.SetValue(0);
  EXPECT_TRUE(staff.GetNode().ActiveSelf());
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
  ASSERT_TRUE(RunUntil([&] { return station->ReserveWorker() == &staff; }, 5.0f));
  Seconds(1);

  // Hidden on its way: its claim goes with it; hired again, it starts over from its spot.
  work.SetValue(-1);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  Seconds(2);
  work.SetValue(0);
  Step();
  EXPECT_LT(Flat(staff.GetNode().Position(), kStandby), 0.5f);
  EXPECT_EQ(staff.CurrentMode(), Mode::Idle);
  ASSERT_TRUE(RunUntil([&] { return station->CurrentWorker() == &staff; }, 15.0f));
}

TEST_F(AIWorkerTest, StaffManagerHandsTheManagersToThePlayerAndEveryStaffMember) {
  FillStock(0, 2);
  FillStock(1, 2);
  MakePlayer();
  Staff& first = MakeAIWorker("First", Worker::Type::Back, kStandby);
  Staff& second = MakeAIWorker("Second", Worker::Type::Back, kStandby + glm::vec3(0, 0, -2));
  Staff& notListed = MakeAIWorker("NotListed", Worker::Type::Back, kStandby + glm::vec3(0, 0, -4));
  StartShop({&first, &second});
  // Stock of A and B, empty shelves: A is the kind to fetch (the earlier shelf on a tie).
  EXPECT_EQ(player->FindMaxNeedItemID(stockManager->BackYardItems()), 0);
  EXPECT_EQ(notListed.FindMaxNeedItemID(stockManager->BackYardItems()), -1) << "not listed: no shelves known";
  ASSERT_TRUE(RunUntil([&] { return shelves[0]->MyItemCount() + shelves[1]->MyItemCount() == 4; }, 60.0f));
  EXPECT_EQ(notListed.CurrentMode(), Mode::Idle);
  EXPECT_EQ(notListed.MyItemCount(), 0);
}

}  // namespace
}  // namespace cs::test
