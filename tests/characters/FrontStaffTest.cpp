// Front staff: taking a free register (agent off while waiting, on again once taken in), the
// player holding or taking a register, and the sale a front staff member makes on its own.
#include <gtest/gtest.h>

#include "StaffScene.h"
#include "stations/CheckoutScene.h"

namespace cs::test {
namespace {

using Mode = Worker::Mode;

class FrontStaffTest : public CheckoutScene {
 protected:
  static constexpr glm::vec3 kRegisterA{4, 0, -2};
  static constexpr glm::vec3 kRegisterB{8, 0, -2};
  static constexpr glm::vec3 kStandbyA{4, 0, -8};
  static constexpr glm::vec3 kStandbyB{8, 0, -8};

  /// The managers, then the staff manager handing them to the player and `staff`.
  void StartShop(const std::vector<AIWorker*>& staff) {
    MakeManagers();
    Node& n = world.NewNode("Staff");
    workers = &n.AddComponent<WorkerManager>();
    workers->player = player;
    workers->npcWorkers = staff;
    world.Spawn(n);
    workers->Init(registerManager, nullptr, shelvesManager, customers);
  }

  Staff& Front(const std::string& name, glm::vec3 at) { return MakeStaffMember(world, name, Worker::Type::Front, at); }

  static bool AgentOn(const Worker& w) { return w.Nav()->Enabled(); }

  WorkerManager* workers = nullptr;
};

TEST_F(FrontStaffTest, TakesTheFirstFreeRegisterWithItsAgentOffOnlyWhileWaiting) {
  Register& a = MakeRegister("RegisterA", kRegisterA);
  Register& b = MakeRegister("RegisterB", kRegisterB);
  MakePlayer();
  Staff& first = Front("Front1", kStandbyB);
  Staff& second = Front("Front2", kStandbyA);
  EXPECT_EQ(first.CurrentMode(), Mode::Register);
  Step();
  EXPECT_FALSE(AgentOn(first)) << "waiting for a register, the agent is off";
  EXPECT_EQ(first.GetNode().Position().x, kStandbyB.x) << "and the staff member stays put";

  StartShop({&first, &second});
  Step();
  // In list order: the first staff member gets the first register, the second the next one.
  EXPECT_EQ(a.CurrentWorker(), &first);
  EXPECT_EQ(b.CurrentWorker(), &second);
  // The register's work mode (not one of the staff's own: its state machine idles in it).
  EXPECT_NE(first.CurrentMode(), Mode::Register);
  EXPECT_TRUE(AgentOn(first)) << "leaving Register switches the agent on again";
  ASSERT_TRUE(StepUntil([&] { return Flat(first.GetNode().Position(), kRegisterA) < 0.6f; }, 10.0f))
      << "it walks to its register's stand point";
  ASSERT_TRUE(StepUntil([&] { return Flat(second.GetNode().Position(), kRegisterB) < 0.6f; }, 10.0f));
  EXPECT_EQ(a.CurrentWorker(), &first) << "arriving changes nothing";
}

TEST_F(FrontStaffTest, ARegisterThePlayerHoldsTurnsStaffAwayUntilThePlayerLeaves) {
  Register& a = MakeRegister("RegisterA", kRegisterA);
  MakePlayer();
  Staff& staff = Front("Front1", kStandbyA);
  StartShop({&staff});
  PlayerOn(a);
  ASSERT_EQ(a.CurrentWorker(), player);
  Seconds(3);
  EXPECT_EQ(staff.CurrentMode(), Mode::Register);
  EXPECT_FALSE(AgentOn(staff));
  EXPECT_EQ(a.CurrentWorker(), player);

  player->GameEnd();
  player->GetNode().SetPosition({-6, 0, -6});
  Step(2);
  EXPECT_EQ(a.CurrentWorker(), &staff) << "taken in as soon as the register is free";
  EXPECT_NE(staff.CurrentMode(), Mode::Register);
  EXPECT_TRUE(AgentOn(staff));
}

TEST_F(FrontStaffTest, DisplacedByThePlayerItWaitsAtItsSpotAndTakesTheRegisterBackLater) {
  Register& a = MakeRegister("RegisterA", kRegisterA);
  MakePlayer();
  Staff& staff = Front("Front1", kStandbyA);
  StartShop({&staff});
  ASSERT_TRUE(StepUntil([&] { return Flat(staff.GetNode().Position(), kRegisterA) < 0.6f; }, 10.0f));

  PlayerOn(a);
  EXPECT_EQ(a.CurrentWorker(), player);
  ASSERT_TRUE(StepUntil([&] { return staff.CurrentMode() == Mode::Register; }, 15.0f));
  // Front staff only ever take a register: back at its spot, it waits for one.
  EXPECT_LT(Flat(staff.GetNode().Position(), kStandbyA), 1.0f);
  EXPECT_EQ(staff.MyItemCount(), 0);
  Seconds(2);
  EXPECT_EQ(staff.CurrentMode(), Mode::Register);

  player->GameEnd();
  player->GetNode().SetPosition({-6, 0, -6});
  Step(2);
  EXPECT_EQ(a.CurrentWorker(), &staff);
  ASSERT_TRUE(StepUntil([&] { return Flat(staff.GetNode().Position(), kRegisterA) < 0.6f; }, 10.0f));
}

TEST_F(FrontStaffTest, AFrontStaffMemberSellsToAShopperOnItsOwn) {
  MakeShelf(0);
  Register& a = MakeRegister("RegisterA", kRegisterA);
  MakePlayer();
  Staff& staff = Front("Front1", kStandbyA);
  StartShop({&staff});
  Stock(0, 2);
  Customer& shopper = Spawn({0, 0});
  ASSERT_TRUE(StepUntil([&] { return a.myMoneyPool->MoneyValue() > 0; }, 60.0f)) << "paid into the pile";
  ASSERT_TRUE(StepUntil([&] { return !shopper.GetNode().ActiveSelf(); }, 60.0f)) << "served, the shopper leaves";
  EXPECT_EQ(a.CurrentWorker(), &staff);
}

}  // namespace
}  // namespace cs::test
