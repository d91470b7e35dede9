// Money piles: the share arithmetic of collecting (the last piece carries the remainder), a full
// pile that keeps taking value, the rebuild of saved pieces at start, and who may collect.
#include <gtest/gtest.h>

#include "stations/CheckoutScene.h"

namespace cs::test {
namespace {

class MoneyPoolTest : public CheckoutScene {
 protected:
  // Empties the world before the base fixture's destructor runs and its members are destroyed.
  ~MoneyPoolTest() override { world.Clear(); }

  /// A register with its pile, the pile saved as `pieces` pieces worth `value` before start.
  MoneyPool& Pile(int pieces, int value) {
    // Count and value must be stored before the register is made and stepped, because the pile
    // reads them once, at start. A test that changes pileCapacity does so before calling this for
    // the same reason.
    pileCount[0]->SetValue(pieces);
    pileValue[0]->SetValue(value);
    MakeRegister("Register1", {6, 0, 4});
    Step();  // Start rebuilds the pile
    return *registers[0]->myMoneyPool;
  }
  /// The player into the pile; returns the money it holds after each of `frames` frames.
  std::vector<int> CollectFrames(MoneyPool& pile, int frames) {
    // Reuses an existing player, so a test may call this after making its own.
    Player& p = player != nullptr ? *player : MakePlayer();
    p.GetNode().SetPosition(pile.GetNode().Position());
    std::vector<int> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      // Equal readings in a row are stored once, so the result lists the distinct amounts in order
      // and not one entry per frame. Three pieces collected over 40 frames give three entries.
      if (seen.empty() || seen.back() != money->Value()) seen.push_back(money->Value());
    }
    return seen;
  }
};

struct ShareCase {
  const char* name;
  int pieces, value;
  // Running totals, not shares: {3, 6, 10} stands for pieces worth 3, 3 and 4.
  std::vector<int> moneyAfterEachPiece;
};

class MoneyPoolShares : public MoneyPoolTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(MoneyPoolShares, EachPieceCarriesValueOverPiecesAndTheLastTheRemainder) {
  const ShareCase& c = GetParam();
  MoneyPool& pile = Pile(c.pieces, c.value);
  EXPECT_EQ(pile.MyItemCount(), std::max(c.pieces, 1)) << "the saved pieces are rebuilt (one for a bare value)";
  // A piece leaves every five frames starting with the first, so four pieces are gone by frame 16.
  // The remaining frames would reveal money paid out beyond the stored value.
  EXPECT_EQ(CollectFrames(pile, 40), c.moneyAfterEachPiece);
  EXPECT_EQ(pile.MoneyValue(), 0);
  EXPECT_EQ(pile.MoneyItemCount(), 0);
  EXPECT_EQ(pile.MyItemCount(), 0);
  EXPECT_EQ(money->Value(), c.value) << "exactly the stored value reaches the player";
}

// 10 over 3 pieces is 3 by integer division, and the last piece takes the 4 that remain. With no
// pieces but a value of 70, the single rebuilt piece carries all of it.
INSTANTIATE_TEST_SUITE_P(Goods, MoneyPoolShares,
                         ::testing::Values(ShareCase{"ThreeForTen", 3, 10, {3, 6, 10}},
                                           ShareCase{"OneForFive", 1, 5, {5}},
                                           ShareCase{"FourSavedForAHundred", 4, 100, {25, 50, 75, 100}},
                                           ShareCase{"ValueWithoutPieces", 0, 70, {70}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyPoolTest, PiecesComeOnePerTenthOfASecondFromTheFirstFrameInTheArea) {
  MoneyPool& pile = Pile(3, 30);
  Player& p = MakePlayer();
  p.GetNode().SetPosition(pile.GetNode().Position());
  Step();
  EXPECT_EQ(money->Value(), 10) << "the first piece in the first frame after entering";
  // Frames two to five bring nothing; the sixth completes the tenth of a second since the first
  // piece.
  Step(4);
  EXPECT_EQ(money->Value(), 10);
  Step();
  EXPECT_EQ(money->Value(), 20);
  StepOff(p);
  Seconds(1.0f);
  EXPECT_EQ(money->Value(), 20) << "leaving stops the collection at once";
  EXPECT_EQ(pile.MoneyValue(), 10);
  EXPECT_EQ(pile.MoneyItemCount(), 1);
}

TEST_F(MoneyPoolTest, AFullPileTurnsThePieceAwayButKeepsItsValue) {
  pileCapacity = 6;
  MoneyPool& pile = Pile(6, 60);
  // Read after the pile is rebuilt, so the difference below counts just the rejected piece.
  const std::size_t idle = PoolManager::IdleCount("Money");
  pile.AddMoney(20, pile.GetNode().Position() + glm::vec3(2, 0, 0));
  // Leaves time for the added piece to travel from two units away and be turned back.
  Seconds(0.6f);
  EXPECT_EQ(pile.MyItemCount(), 6);
  EXPECT_EQ(pile.MoneyItemCount(), 6);
  EXPECT_EQ(pile.MoneyValue(), 80);
  EXPECT_EQ(PoolManager::IdleCount("Money"), idle + 1) << "the piece went back to its pool";
  const std::vector<int> seen = CollectFrames(pile, 2);
  // Two frames collect one piece. Its share is 80 / 6 = 13, so the extra 20 is spread over the six
  // pieces present and not over seven.
  EXPECT_EQ(seen.back(), 80 / 6);
}

TEST_F(MoneyPoolTest, MorePiecesSavedThanThePileHoldsKeepTheSavedCountAndTheirValue) {
  pileCapacity = 4;
  MoneyPool& pile = Pile(9, 90);
  Seconds(0.6f);
  EXPECT_EQ(pile.MyItemCount(), 4);
  EXPECT_EQ(pile.MoneyItemCount(), 9) << "the saved count is not rewritten at start";
  // Forty frames fit eight pieces at one per five frames, fewer than the nine saved. The full 90
  // therefore has to come out with the pieces that really lie in the pile.
  EXPECT_EQ(CollectFrames(pile, 40).back(), 90);
}

TEST_F(MoneyPoolTest, StaffAndShoppersDoNotCollect) {
  MoneyPool& pile = Pile(2, 20);
  MakeManagers();
  MakeStaff("Staff", pile.GetNode().Position());
  Spawn({0}, pile.GetNode().Position());
  // Long enough for a player to have emptied the two-piece pile, so unchanged amounts mean neither
  // character triggered a collection.
  Seconds(1.0f);
  EXPECT_EQ(pile.MoneyValue(), 20);
  EXPECT_EQ(money->Value(), 0);
}

}  // namespace
}  // namespace cs::test
