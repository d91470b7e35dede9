// The register queue and the assignment: spots along world +x, Dequeue only with a staffed free
// register (and the invite of a worker triggering it), the opposite tie-breaks for shoppers and
// staff, Back to the head, and the chaining of the registers' additions.
#include <gtest/gtest.h>

#include "stations/CheckoutScene.h"
#include "stations/LinkedAddition.h"

namespace cs::test {
namespace {

using CMode = Customer::Mode;

// Drives a line of shoppers against up to three registers and reads the outcome from the queue's
// order, each shopper's register and destination, and the registers' own customer and worker. A
// test first builds its registers and then the managers, through ThreeRegisters or by hand in the
// link cases. InLine then fills the queue, and SetAutoWorker staffs a register. A shopper can
// leave the line in two ways here: by a direct Dequeue, or as a side effect of SetAutoWorker, so
// the order of staffing and lining up decides which one a test exercises.
class RegisterQueueTest : public CheckoutScene {
 protected:
  // Runs before the base fixtures' destructors, so the nodes are torn down while the members of
  // those fixtures still exist.
  ~RegisterQueueTest() override { world.Clear(); }

  // With `thirdOpen` false the third register is still built, but on an inactive node. The
  // managers come after the registers.
  void ThreeRegisters(bool thirdOpen = true) {
    MakeShelf(0);
    MakeRegister("Register1", {6, 0, 4});
    MakeRegister("Register2", {10, 0, 4});
    MakeRegister("Register3", {14, 0, 4}, thirdOpen);
    MakeManagers();
  }
  /// A shopper standing in the line (it does not walk: its spots are only its destinations).
  Customer& InLine() {
    // Spawned 2 m off the line in z, so a shopper has to walk before it stands on its spot.
    Customer& c = Spawn({}, kQueueAt + glm::vec3(0, 0, 2));
    c.myBox->StackItem(PoolManager::InstantiateObject(*piecePrefab[0], true, true), nullptr);
    c.ChangeMode(CMode::LineUpWait);
    queue->Add(&c);
    return c;
  }
  static glm::vec3 Destination(const Customer& c) { return c.Nav()->Destination(); }
};

TEST_F(RegisterQueueTest, ShoppersStandOnSpotsAlongWorldXWhateverTheQueueNodesTurn) {
  ThreeRegisters();
  Customer* line[3] = {&InLine(), &InLine(), &InLine()};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 d = Destination(*line[i]);
    // Spots are 1.33 m apart from the queue's position: offsets 0, 1.33 and 2.66 for the three
    // shoppers.
    EXPECT_NEAR(d.x, kQueueAt.x + 1.33f * static_cast<float>(i), 0.05f) << i;
    EXPECT_NEAR(d.z, kQueueAt.z, 0.05f) << i;
  }
}

TEST_F(RegisterQueueTest, WithoutAStaffedRegisterNothingMovesUntilAWorkerTakesOneThenTheHeadGoesAndTheRestStepUp) {
  ThreeRegisters();
  Customer& a = InLine();
  Customer& b = InLine();
  queue->Dequeue();
  ASSERT_EQ(queue->Customers().size(), 2u) << "no staffed register: the line stays as it was";
  EXPECT_EQ(a.CurrentMode(), CMode::LineUpWait);

  TestWorker& staff = MakeStaff("Front", {6, 0, -2});
  // No Dequeue follows this call, so everything expected below must come from the staffing itself.
  ASSERT_TRUE(registerManager->SetAutoWorker(&staff));  // its OnInviteWorker asks the queue
  EXPECT_EQ(a.CurrentMode(), CMode::BuyReady);
  EXPECT_EQ(a.MyRegister(), registers[0]);
  EXPECT_EQ(registers[0]->CurrentCustomer(), &a);
  ASSERT_EQ(queue->Customers().size(), 1u);
  EXPECT_EQ(queue->Customers().front(), &b);
  EXPECT_NEAR(Destination(b).x, kQueueAt.x, 0.05f) << "one spot forward";
  // A world-space offset from the register: (6, 0, 4) gives (4, 0, 5).
  const glm::vec3 besideRegister = registers[0]->GetNode().Position() + glm::vec3(-2, 0, 1);
  EXPECT_NEAR(glm::distance(Destination(a), besideRegister), 0.0f, 0.3f);
}

TEST_F(RegisterQueueTest, ShoppersGoToTheLastFreeRegisterAndStaffToTheFirst) {
  ThreeRegisters();
  TestWorker& s1 = MakeStaff("Front1", {6, 0, -2});
  TestWorker& s2 = MakeStaff("Front2", {8, 0, -2});
  ASSERT_TRUE(registerManager->SetAutoWorker(&s1));
  ASSERT_TRUE(registerManager->SetAutoWorker(&s2));
  EXPECT_EQ(registers[0]->CurrentWorker(), &s1) << "staff: the first register without a worker";
  EXPECT_EQ(registers[1]->CurrentWorker(), &s2);
  // Registers 1 and 2 are staffed, register 3 is open but has no worker. The first shopper
  // therefore gets register 2, the second gets register 1, and the third has nowhere to go.
  Customer& a = InLine();
  queue->Dequeue();
  EXPECT_EQ(a.MyRegister(), registers[1]) << "shoppers: the last staffed register that is free";
  Customer& b = InLine();
  queue->Dequeue();
  EXPECT_EQ(b.MyRegister(), registers[0]);
  Customer& c = InLine();
  queue->Dequeue();
  EXPECT_EQ(c.MyRegister(), nullptr) << "both staffed registers are busy";
  // The one left is the third shopper: a Dequeue that finds no free register keeps the head in
  // line.
  EXPECT_EQ(queue->Customers().size(), 1u);
}

TEST_F(RegisterQueueTest, InactiveWorkersAndInactiveRegistersDoNotCount) {
  ThreeRegisters(false);
  TestWorker& s1 = MakeStaff("Front1", {6, 0, -2});
  TestWorker& s2 = MakeStaff("Front2", {8, 0, -2});
  TestWorker& s3 = MakeStaff("Front3", {9, 0, -2});
  ASSERT_TRUE(registerManager->SetAutoWorker(&s1));
  ASSERT_TRUE(registerManager->SetAutoWorker(&s2));
  // The first two registers already have workers, so only the inactive third remains and the
  // assignment reports failure.
  EXPECT_FALSE(registerManager->SetAutoWorker(&s3)) << "register 3's node is inactive";
  // Switched off after it was assigned, so register 2 still has a worker. If that counted, the
  // shopper would get register 2, the last one, instead of register 1.
  s2.GetNode().SetActive(false);
  Customer& a = InLine();
  queue->Dequeue();
  EXPECT_EQ(a.MyRegister(), registers[0]) << "register 2's worker is inactive: unstaffed for shoppers";
}

// A line that has stood still for a while (no register staffed) must still move on properly once a
// register opens: the head walks all the way to its register before it hands anything over, and
// the shopper behind walks up to the head's spot without ever counting as stuck on the way.
TEST_F(RegisterQueueTest, AfterALongWaitTheHeadReachesItsRegisterAndTheNextStepsUpWithoutCountingAsStuck) {
  ThreeRegisters();
  Customer& a = InLine();
  Customer& b = InLine();
  // Longer than both stuck times together, with 2 s on top for the walk, so any timer that ran on
  // while standing would have expired by now.
  Seconds(Customer::StuckTime + Human::StuckTime + 2.0f);  // both reach their spots and wait there
  ASSERT_LT(glm::distance(a.GetNode().Position(), queue->SpotOf(0)), Human::ArrivalDistance);
  ASSERT_LT(glm::distance(b.GetNode().Position(), queue->SpotOf(1)), Human::ArrivalDistance);

  TestWorker& staff = MakeStaff("Front", {6, 0, -2});
  ASSERT_TRUE(registerManager->SetAutoWorker(&staff));
  ASSERT_EQ(a.CurrentMode(), CMode::BuyReady);
  const glm::vec3 besideRegister = registers[0]->GetNode().Position() + glm::vec3(-2, 0, 1);
  // Latched over every step, because a shopper that counts as stuck for a single frame would be
  // missed by a check at the end.
  bool stuck = false;
  ASSERT_TRUE(StepUntil([&] {
    stuck = stuck || a.IsStuck() || b.IsStuck();
    return a.CurrentMode() == CMode::Buy;
  }, 10));
  EXPECT_LT(glm::distance(a.GetNode().Position(), besideRegister), 0.6f)
      << "the head hands its goods over at the register, not from its place in line";
  // Only the second shopper is watched from here on, since the first is already in Buy at its
  // register.
  EXPECT_TRUE(StepUntil([&] {
    stuck = stuck || b.IsStuck();
    return glm::distance(b.GetNode().Position(), queue->SpotOf(0)) < Human::ArrivalDistance;
  }, 10)) << "the next shopper steps up to the head's spot";
  EXPECT_FALSE(stuck) << "a shopper just sent on is on its way, not stuck";
}

TEST_F(RegisterQueueTest, BackPutsAShopperAtTheHeadAndClearsItsRegister) {
  ThreeRegisters();
  Customer& a = InLine();
  Customer& b = Spawn({});
  // This shopper was never added to the queue; Back alone inserts it, ahead of the one already
  // waiting.
  queue->Back(&b);
  EXPECT_EQ(queue->Customers().front(), &b) << "a shopper without a register is only put at the head";
  EXPECT_NEAR(Destination(a).x, kQueueAt.x + 1.33f, 0.05f) << "and the line is re-spaced";

  TestWorker& staff = MakeStaff("Front", {6, 0, -2});
  // Staffing sends the head on, which is now the shopper put there by Back, so the second Back
  // starts from one that holds a register.
  registerManager->SetAutoWorker(&staff);
  ASSERT_EQ(b.MyRegister(), registers[0]);
  queue->Back(&b);
  EXPECT_EQ(b.MyRegister(), nullptr);
  EXPECT_EQ(registers[0]->CurrentCustomer(), nullptr);
  // Register 1 is staffed and free again, yet the shopper stays in line: Back does not itself send
  // the head on.
  EXPECT_EQ(queue->Customers().front(), &b);
}

/// An addition that records the next one it was given.
struct TestAddition : Component, LinkedAddition {
  // Null means either never set or set to null; the tests do not tell these apart.
  LinkedAddition* next = nullptr;
  void SetNextObject(LinkedAddition* n) override { next = n; }
};

struct LinkCase {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool withAddition[3];
  bool linked[2];  // 1 → 2, 2 → 3
};

class RegisterLinks : public RegisterQueueTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RegisterLinks, OnlyNeighboursThatBothCarryAnAdditionAreChained) {
  const LinkCase& c = GetParam();
  TestAddition* additions[3] = {};
  for (int i = 0; i < 3; ++i) {
    Register& reg = MakeRegister("Register" + std::to_string(i + 1), {6.0f + 4.0f * static_cast<float>(i), 0, 4});
    // The addition sits on a child node of the register, not on the register's own node, and is in
    // place before the managers are made.
    if (c.withAddition[i]) additions[i] = &world.CreateNode("Zone", &reg.GetNode()).AddComponent<TestAddition>();
  }
  MakeManagers();
  for (int i = 0; i < 2; ++i) {
    // A register without an addition has no link to check. With only the first and third carrying
    // one, index 1 is skipped and index 0 must stay null: the chain does not jump the gap.
    if (additions[i] == nullptr) continue;
    EXPECT_EQ(additions[i]->next != nullptr, c.linked[i]) << i;
    if (c.linked[i]) {
      EXPECT_EQ(additions[i]->next, additions[i + 1]);
    }
  }
  // The last register has no neighbour after it, so its link stays null in every case.
  if (additions[2] != nullptr) {
    EXPECT_EQ(additions[2]->next, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Stations, RegisterLinks,
                         ::testing::Values(LinkCase{"AllThree", {true, true, true}, {true, true}},
                                           LinkCase{"FirstAndThirdOnly", {true, false, true}, {false, false}},
                                           LinkCase{"FirstTwo", {true, true, false}, {true, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterQueueTest, TheRandomRegisterStaysInRange) {
  ThreeRegisters();
  // Checks membership only, not how evenly the draws fall; a null result would fail too, as it is
  // not among the registers.
  for (int i = 0; i < 200; ++i) {
    Register* r = registerManager->GetRandomRegister();
    EXPECT_NE(std::find(registers.begin(), registers.end(), r), registers.end());
  }
}

}  // namespace
}  // namespace cs::test
