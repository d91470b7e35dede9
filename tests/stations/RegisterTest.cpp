// Register checkout: the tap game through the player's taps (ignored while the piece flies, a
// wrong answer sells nothing, the right one pays k+1 pieces 0.2 s apart), the answer draw per
// register key and the tutorial rule, staff answering after one work cycle, and a worker leaving
// in the middle of a sale.
#include <gtest/gtest.h>

#include "stations/CheckoutScene.h"

namespace cs::test {
namespace {

using CMode = Customer::Mode;

class RegisterTest : public CheckoutScene {
 protected:
  RegisterTest() {
    MakeShelf(0);
    MakeShelf(1);
    MakeShelf(2);
    MakeRegister("Register1", {6, 0, 4});
    MakeManagers();
  }
  ~RegisterTest() override { world.Clear(); }

  Register& R() { return *registers[0]; }
  MoneyPool& Pile() { return *R().myMoneyPool; }

  /// A shopper holding `kinds` (taken from the pools), lined up and on its way to the register.
  Customer& ShopperWith(std::vector<int> kinds) {
    Customer& c = Spawn({}, kQueueAt + glm::vec3(0, 0, 1));
    for (int k : kinds) c.myBox->StackItem(PoolManager::InstantiateObject(*piecePrefab[k], true, true), nullptr);
    queue->Add(&c);
    c.ChangeMode(CMode::LineUp);
    return c;
  }
  /// Steps until the register's piece has landed on the tray.
  bool UntilAnswering() {
    return StepUntil([&] { return R().IsSellStandby(); }, 20);
  }
  glm::vec2 ButtonOnScreen(int index) { return ScreenOf(R().buttons[index]->GetNode().Position()); }
  void TapButton(int index) { Tap(ButtonOnScreen(index)); }
  int Right() { return R().SuccessNumber(); }
  int Wrong() { return (Right() + 1) % 3; }
};

TEST_F(RegisterTest, TheRightTapSellsThePieceAndPaysOnePiecePerKindStepTwoHundredMillisecondsApart) {
  Player& p = MakePlayer();
  PlayerOn(R());
  ASSERT_TRUE(R().ButtonsEnabled()) << "the player's invite enables the buttons";
  Customer& c = ShopperWith({2});
  ASSERT_TRUE(StepUntil([&] { return R().CurrentItem() != nullptr; }, 20));
  EXPECT_EQ(R().priceText->text, " " + std::to_string(Right() + 1)) << "a leading space, counted from 1";
  EXPECT_TRUE(R().displayImage->GetNode().ActiveSelf());

  TapButton(Right());  // the piece is still flying onto the tray
  EXPECT_EQ(Pile().MoneyValue(), 0) << "a tap before the piece has landed is ignored";
  ASSERT_TRUE(UntilAnswering());

  TapButton(Wrong());
  EXPECT_EQ(Pile().MoneyValue(), 0) << "a wrong answer sells nothing";
  EXPECT_TRUE(R().monitorAnimator.Get()->GetTrigger(Register::AnimIDFailed));
  EXPECT_TRUE(R().IsSellStandby()) << "the sale stays open";

  TapButton(Right());
  EXPECT_EQ(Pile().MoneyValue(), 100) << "the first of three pieces at once";
  EXPECT_FALSE(R().monitorAnimator.Get()->GetTrigger(Register::AnimIDFailed));
  Seconds(0.14f);  // the tap's release frame and these: 0.16 s
  EXPECT_EQ(Pile().MoneyValue(), 100);
  Seconds(0.06f);
  EXPECT_EQ(Pile().MoneyValue(), 200) << "the second 0.2 s later";
  Seconds(0.2f);
  EXPECT_EQ(Pile().MoneyValue(), 300) << "the third 0.4 s after the first";
  Seconds(1.0f);
  EXPECT_EQ(Pile().MoneyValue(), 300);
  EXPECT_EQ(Pile().MoneyItemCount(), 3);

  // The shopper has nothing left: it leaves, the register is free and blank.
  ASSERT_TRUE(WaitForMode(c, CMode::Left, 5));
  EXPECT_FALSE(R().IsPlaying());
  EXPECT_EQ(R().priceText->text, "-");
  EXPECT_FALSE(R().displayImage->GetNode().ActiveSelf());
  EXPECT_EQ(PoolManager::IdleCount("PieceC"), 1u) << "the sold piece is back in its pool";
  (void)p;
}

struct TutorialCase {
  const char* name;
  int flag;
};

class RegisterAnswers : public RegisterTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(RegisterAnswers, TheDrawFollowsEachRegistersOwnStreamExceptDuringTheTutorial) {
  tutorial->SetValue(GetParam().flag);
  MakeRegister("Register2", {10, 0, 4});
  Register& a = R();
  Register& b = *registers[1];
  auto draws = [&](Register& reg, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      reg.SetItem(PoolManager::InstantiateObject(*piecePrefab[0], true, true));
      out.push_back(reg.SuccessNumber());
    }
    return out;
  };
  const std::vector<int> first = draws(a, 6);
  draws(b, 5);  // another register's draws do not touch this one's stream
  const std::vector<int> second = draws(a, 6);
  for (int n : first) EXPECT_TRUE(n >= 0 && n < 3);
  if (GetParam().flag == 0) {
    for (int n : first) EXPECT_EQ(n, 1) << "the tutorial always asks for the second button";
    EXPECT_EQ(a.priceText->text, " 2");
    return;
  }
  EXPECT_TRUE(store->HasKey("RegisterRandomRegister1"));
  EXPECT_TRUE(store->HasKey("RegisterRandomRegister2"));
  // Replaying stream "RegisterRandomRegister1" alone on a fresh device gives the same twelve.
  world.Clear();
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  std::vector<int> replay;
  for (int i = 0; i < 12; ++i) {
    replay.push_back(std::clamp(static_cast<int>(ConstRandom::Range(0.0f, 3.0f, "RegisterRandomRegister1")), 0, 2));
  }
  std::vector<int> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(both, replay);
}

INSTANTIATE_TEST_SUITE_P(Stations, RegisterAnswers,
                         ::testing::Values(TutorialCase{"TutorialRunning", 0}, TutorialCase{"TutorialDone", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterTest, AStaffMemberAnswersRightAfterOneWorkCycleAndTapsDoNothing) {
  MakePlayer();
  TestWorker& staff = MakeStaff("Front", R().GetNode().Position());
  Step();  // staff are taken in as they step on
  EXPECT_EQ(R().CurrentWorker(), &staff);
  EXPECT_FALSE(R().ButtonsEnabled()) << "staff leave the buttons off";
  ShopperWith({0, 1});
  ASSERT_TRUE(UntilAnswering());
  TapButton(Right());
  EXPECT_EQ(Pile().MoneyValue(), 0) << "a tap on a staffed register has no effect";
  // RegisterSpeed at level 0 is 1 / 8 per second: one cycle takes 8 s.
  const float speed = staff.RegisterSpeed();
  ASSERT_GT(speed, 0.0f);
  Seconds(1.0f / speed - 0.1f);
  EXPECT_EQ(Pile().MoneyValue(), 0);
  Seconds(0.2f);
  EXPECT_EQ(Pile().MoneyValue(), 100) << "the kind-1 piece, handed over last, is sold";
  Seconds(0.25f);
  EXPECT_EQ(Pile().MoneyValue(), 200) << "and pays two pieces";
  ASSERT_TRUE(StepUntil([&] { return Pile().MoneyValue() == 300; }, 1.0f / speed + 3.0f));
}

TEST_F(RegisterTest, TheWorkerLeavingMidSaleHandsThePieceBackAndTheShopperGoesBackToTheHead) {
  Player& p = MakePlayer();
  PlayerOn(R());
  Customer& c = ShopperWith({0, 2});
  Customer& next = ShopperWith({1});
  ASSERT_TRUE(UntilAnswering());
  Item* onTray = R().CurrentItem();
  ASSERT_NE(onTray, nullptr);
  EXPECT_EQ(c.MyItemCount(), 1);

  StepOff(p);
  EXPECT_EQ(R().priceText->text, "-") << "the display goes blank";
  EXPECT_FALSE(R().ButtonsEnabled());
  Step(2);
  EXPECT_EQ(c.CurrentMode(), CMode::LineUp);
  EXPECT_EQ(queue->Customers().front(), &c) << "first in line again, ahead of the other shopper";
  EXPECT_EQ(queue->Customers().size(), 2u);
  EXPECT_EQ(c.MyRegister(), nullptr);
  EXPECT_FALSE(R().IsPlaying());
  EXPECT_EQ(R().CurrentItem(), nullptr);
  EXPECT_EQ(c.MyItemCount(), 2) << "the piece is back in the shopper's box";
  EXPECT_NE(std::find(c.myBox->MyItems().begin(), c.myBox->MyItems().end(), onTray), c.myBox->MyItems().end());
  EXPECT_EQ(Pile().MoneyValue(), 0);

  // The player comes back: the same shopper is served first.
  PlayerOn(R());
  ASSERT_TRUE(StepUntil([&] { return R().CurrentCustomer() == &c; }, 10));
  (void)next;
}

TEST_F(RegisterTest, APlayerStepsOntoAStaffedSaleTheDisplayStaysBlankAndTheSameAnswerStillSells) {
  TestWorker& staff = MakeStaff("Front", R().GetNode().Position());
  Step();  // staff are taken in as they step on
  ASSERT_EQ(R().CurrentWorker(), &staff);
  Customer& c = ShopperWith({0, 0});
  ASSERT_TRUE(UntilAnswering());
  const int answer = Right();
  Player& p = MakePlayer();
  PlayerOn(R());
  EXPECT_EQ(R().CurrentWorker(), &p);
  EXPECT_EQ(R().priceText->text, "-") << "blank for the rest of this sale";
  EXPECT_TRUE(R().IsPlaying()) << "the sale stays open";
  EXPECT_EQ(c.CurrentMode(), CMode::Buy);
  TapButton(answer);
  EXPECT_EQ(Pile().MoneyValue(), 100);
  ASSERT_TRUE(StepUntil([&] { return R().CurrentItem() != nullptr; }, 5));
  EXPECT_NE(R().priceText->text, "-") << "the next piece shows its number again";
}

}  // namespace
}  // namespace cs::test
