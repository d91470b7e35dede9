// Purchase zones: the payments (a table of purses and prices), the walking rule, leaving and
// coming back, the pop-in, the chain, and restoring bought and half-paid additions after a
// restart — always with the money accounted for: what leaves the purse is what the price falls by.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "upgrades/AdditiveManager.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/UpgradeScene.h"

namespace cs::test {
namespace {

// Handles to the nodes and components that AddZone builds for one purchase zone, so that a test
// can read them later. The world owns what they point to, so a Zone is stale once StartProcess has
// replaced the world.
struct Zone {
  AdditiveObject* addition = nullptr;
  LevelValue* flag = nullptr;
  LevelValue* price = nullptr;
  Node* target = nullptr;
  Node* shown = nullptr;   // enableObjects
  Node* hidden = nullptr;  // disableObjects
  Text* label = nullptr;
};

// A test sets startMoney, then calls StartProcess, AddZone for each zone, Start, MakePlayer and,
// if it checks payments, RecordPayments. The base constructor has already built a world with an
// empty purse, so without the second StartProcess the new startMoney would not reach the money
// value.
class AdditiveTest : public UpgradeScene {
 protected:
  // AddZone returns references into this vector and some tests hold two at once; a reallocation
  // would leave the first dangling. The reserve keeps them valid for up to eight zones.
  AdditiveTest() { zones.reserve(8); }

  /// A zone priced `price` at `at` under a parent node, its target 2 m beside it at its own scale.
  Zone& AddZone(const std::string& name, int price, glm::vec3 at) {
    Zone& z = zones.emplace_back();
    // The names are also the values' sample names: a zone added under the same name after a
    // restart finds its saved flag and price, and the numbers given here are only defaults.
    z.flag = &AddLevel(name + "Flag", 0);
    z.price = &AddLevel(name + "Price", price);
    Node& parent = world->NewNode(name + "Parent", levels);
    // The parent stands off the origin so that detaching can be checked: a zone at (0, 0, 0) has
    // the local position (0, 0, -5) and would jump there if only its local place were kept.
    parent.SetPosition({0, 0, 5});
    Node& n = world->NewNode(name, &parent);
    n.SetPosition(at);
    auto& area = n.AddComponent<BoxCollider>();
    area.isTrigger = true;
    // The box reaches 1 m to each side and from the zone's height to 2 m above it. Zones at x = 0
    // and x = 6 therefore do not overlap, and kAway, 20 m off, lies outside both.
    area.center = {0, 1, 0};
    area.size = {2, 2, 2};
    auto& a = n.AddComponent<AdditiveObject>();
    a.activeFlag = z.flag;
    a.needMoney = z.price;
    z.target = &world->NewNode(name + "Target", levels);
    z.target->SetPosition(at + glm::vec3(2, 0, 0));
    // Three different factors, none of them 1, so a pop-in that ended at unit scale or mixed up
    // the axes would fail the size check.
    z.target->SetLocalScale({2, 3, 4});
    z.shown = &world->NewNode(name + "Shown", levels);
    z.hidden = &world->NewNode(name + "Hidden", levels);
    a.activeTarget = z.target;
    a.enableObjects = {z.shown};
    a.disableObjects = {z.hidden};
    z.label = &world->NewNode("Label", &n).AddComponent<Text>();
    a.priceText = z.label;
    z.addition = &a;
    return z;
  }

  /// Spawns the scene and runs the additions manager over the zones, in order.
  void Start() {
    // The manager's list is filled before the tree is spawned, and Init runs last, when the level
    // values are bound. A zone added after this call is in no list.
    auto& additions = world->NewNode("Additions", levels).AddComponent<AdditiveManager>();
    for (Zone& z : zones) additions.additives.push_back(z.addition);
    SpawnLevels();
    additions.Init(nullptr);
  }

  /// Records every payment (what leaves the purse); Accounted() then checks that the prices fell
  /// by exactly that much.
  void RecordPayments() {
    // Takes the baselines, so it has to run after Start and before the first payment. Call it once
    // per test: startPrices is added to, not reset, and a second call would count the prices
    // twice.
    startPurse = lastMoney = money->Value();
    for (const Zone& z : zones) startPrices += z.price->Value();
    money->Subscribe([this](int value) {
      // A notification that repeats the known amount is no payment and would put a 0 into the
      // list. Otherwise the drop is recorded: a purse going from 25 to 15 gives 10.
      if (value == lastMoney) return;
      payments.push_back(lastMoney - value);
      lastMoney = value;
    }).AddTo(money->GetNode());
  }
  // Needs RecordPayments first. In the PurseRunsOut row the purse goes from 25 to 0, the price
  // from 100 to 75, and the payments are 10 + 11 + 4, so both differences must be 25.
  void ExpectAccounted() const {
    int prices = 0;
    for (const Zone& z : zones) prices += z.price->Value();
    EXPECT_EQ(startPurse - money->Value(), Paid()) << "what leaves the purse is paid";
    EXPECT_EQ(startPrices - prices, Paid()) << "and the prices fall by exactly that";
  }

  int Paid() const { return std::accumulate(payments.begin(), payments.end(), 0); }

  std::vector<Zone> zones;
  std::vector<int> payments;
  int lastMoney = 0;
  int startPurse = 0;
  int startPrices = 0;
};

// One row of the table. `payments` is compared as a prefix, so a row may list fewer than are made;
// the end amounts pin down the rest.
struct PaymentCase {
  const char* name;
  int purse;
  int price;
  float seconds;
  std::vector<int> payments;  // the first ones, in order
  int purseEnd;
  int priceEnd;
  bool bought;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in its
// messages instead of the struct's bytes.
void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface and not TestWithParam, since AdditiveTest already derives from testing::Test
// and a second Test base would be ambiguous.
class AdditivePayments : public AdditiveTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(AdditivePayments, PayTheGrowingSizeCappedByPurseAndPrice) {
  const PaymentCase& c = GetParam();
  startMoney = c.purse;
  StartProcess();
  Zone& z = AddZone("Zone", c.price, {0, 0, 0});
  Start();
  MakePlayer();
  RecordPayments();
  // Set without a step, unlike MoveTo, so the frames of Seconds start with the first one in the
  // zone. Payments fall in frames 1, 6, 11 and so on: 0.99 s in the FirstSecond row rounds to 50
  // frames, which hold ten payments, 128 in total.
  player->GetNode().SetPosition({0, 0, 0});
  Seconds(c.seconds);

  // An ASSERT, because with fewer payments than listed the range below would run past the end of
  // the vector.
  ASSERT_GE(payments.size(), c.payments.size());
  EXPECT_EQ(std::vector<int>(payments.begin(), payments.begin() + static_cast<long>(c.payments.size())), c.payments);
  EXPECT_EQ(money->Value(), c.purseEnd);
  EXPECT_EQ(z.price->Value(), c.priceEnd);
  ExpectAccounted();
  EXPECT_EQ(z.flag->Value(), c.bought ? 1 : 0);
  EXPECT_EQ(z.addition->GetNode().ActiveSelf(), !c.bought);
  EXPECT_EQ(z.target->ActiveSelf(), c.bought);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdditivePayments,
    ::testing::Values(
        PaymentCase{"PurseRunsOut", 25, 100, 2.0f, {10, 11, 4}, 0, 75, false},
        PaymentCase{"CappedByThePrice", 1000, 15, 1.0f, {10, 5}, 985, 0, true},
        PaymentCase{"PriceReachedExactly", 1000, 21, 1.0f, {10, 11}, 979, 0, true},
        PaymentCase{"FirstSecond", 100000, 100000, 0.99f, {10, 11, 11, 12, 12, 13, 14, 14, 15, 16}, 100000 - 128,
                    100000 - 128, false},
        PaymentCase{"EmptyPurse", 0, 50, 1.0f, {}, 0, 50, false},
        PaymentCase{"DamagedPurseGivesNothing", -40, 50, 1.0f, {}, -40, 50, false}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

// Purse and price are a million each so that neither caps a payment. One frame and then 249 more
// make 250: the 50th payment falls in frame 246 and the 51st would come in frame 251.
TEST_F(AdditiveTest, PaymentsGrowFivePercentEachAndComeTenASecond) {
  startMoney = 1000000;
  StartProcess();
  AddZone("Zone", 1000000, {0, 0, 0});
  Start();
  MakePlayer();
  RecordPayments();
  player->GetNode().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(payments.size(), 1u) << "the first payment in the first frame of standing";
  Seconds(4.98f);
  ASSERT_EQ(payments.size(), 50u) << "ten a second";
  EXPECT_EQ(payments[19], 26);
  EXPECT_EQ(payments[49], 114);
}

TEST_F(AdditiveTest, WalkingPaysNothingAndStoppingPaysAFifthOfASecondLater) {
  startMoney = 500;
  StartProcess();
  Zone& z = AddZone("Zone", 400, {0, 0, 0});
  Start();
  MakePlayer();
  RecordPayments();
  // The player stands in the middle of the zone but counts as walking. The flag stays as set
  // because MakePlayer took the player out of its steering mode.
  player->isMoved = true;
  player->GetNode().SetPosition({0, 0, 0});
  Seconds(1.0f);
  EXPECT_TRUE(payments.empty());
  EXPECT_EQ(z.price->Value(), 400);

  player->isMoved = false;
  // Stopping does not pay at once: nothing comes in the first four frames, and one payment of the
  // starting size has come by the sixth, 0.12 s after the stop.
  Step(4);  // 0.08 s
  EXPECT_TRUE(payments.empty());
  Step(2);
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0], 10);
  ExpectAccounted();
}

TEST_F(AdditiveTest, LeavingAndComingBackStartsTheSizeAgainButKeepsThePrice) {
  startMoney = 500;
  StartProcess();
  Zone& z = AddZone("Zone", 400, {0, 0, 0});
  Start();
  MakePlayer();
  RecordPayments();
  MoveTo({0, 0, 0});
  // MoveTo has already run one frame, so these 19 make 20, with payments in frames 1, 6, 11 and
  // 16. A fifth would be due in frame 21, the very frame that MoveTo(kAway) steps with the player
  // gone.
  Seconds(0.38f);  // 10, 11, 11, 12
  ASSERT_EQ(payments, (std::vector<int>{10, 11, 11, 12}));
  MoveTo(kAway);
  Seconds(1.0f);
  EXPECT_EQ(payments.size(), 4u);
  EXPECT_EQ(z.price->Value(), 400 - 44);
  EXPECT_EQ(z.addition->CurrentPlayer(), nullptr);

  MoveTo({0, 0, 0});
  // Ten frames with MoveTo's own, so two payments: 10 and 11 again instead of going on from 12.
  // The price has now fallen by 44 + 21 = 65.
  Seconds(0.18f);
  EXPECT_EQ(payments, (std::vector<int>{10, 11, 11, 12, 10, 11}));
  EXPECT_EQ(z.price->Value(), 400 - 65);
  EXPECT_EQ(money->Value(), 500 - 65);
  ExpectAccounted();
}

TEST_F(AdditiveTest, TheBoughtThingPopsUpFromBelowTheZoneVanishesAndTheLabelCountsDown) {
  startMoney = 100;
  StartProcess();
  Zone& z = AddZone("Zone", 15, {0, 0, 0});
  Start();
  MakePlayer();
  int onActive = 0;
  z.addition->OnActive.Add([&onActive] { ++onActive; });
  Seconds(0.6f);
  EXPECT_EQ(z.label->text, "15") << "counted up from 0 at start";
  EXPECT_FALSE(z.target->ActiveSelf());
  EXPECT_FALSE(z.shown->ActiveSelf());
  EXPECT_TRUE(z.hidden->ActiveSelf());
  EXPECT_EQ(z.addition->GetNode().Parent(), nullptr) << "detached from its parent";
  EXPECT_EQ(z.addition->GetNode().Position(), glm::vec3(0, 0, 0)) << "in its world place";

  // Taken before the purchase moves the target; both the drop of 3 and the return are measured
  // from it.
  const glm::vec3 place = z.target->Position();
  player->GetNode().SetPosition({0, 0, 0});
  // The payments come in frames 1 and 6, so the pop-in is caught at its very start. The tolerance
  // of 0.3 below leaves room for movement already made.
  Step(6);  // 10, then 5: bought
  ASSERT_EQ(z.flag->Value(), 1);
  EXPECT_EQ(money->Value(), 85);
  EXPECT_EQ(onActive, 1);
  EXPECT_FALSE(z.addition->GetNode().ActiveSelf());
  EXPECT_TRUE(z.target->ActiveSelf());
  EXPECT_TRUE(z.shown->ActiveSelf());
  EXPECT_FALSE(z.hidden->ActiveSelf());
  EXPECT_NEAR(z.target->Position().y, place.y - 3.0f, 0.3f) << "starts 3 below";
  EXPECT_LT(z.target->LocalScale().y, 0.9f) << "from zero height";
  EXPECT_FLOAT_EQ(z.target->LocalScale().x, 2.0f);
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(z.target->Position() - place), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(z.target->LocalScale() - glm::vec3(2, 3, 4)), 0.0f, 1e-4f);

  Seconds(2.0f);
  EXPECT_EQ(money->Value(), 85) << "a bought zone takes nothing more";
}

// The first zone takes 10 and then 10, as the grown size of 11 is capped by what is left of 20.
// The second takes 10, 11 and 9. The purse goes from 100 to 80 to 50.
TEST_F(AdditiveTest, BuyingAnAdditionShowsTheZoneOfTheNextInItsChain) {
  startMoney = 100;
  StartProcess();
  Zone& first = AddZone("RegisterA", 20, {0, 0, 0});
  Zone& second = AddZone("RegisterB", 30, {6, 0, 0});
  first.addition->SetNextObject(second.addition);
  Start();
  second.addition->GetNode().SetActive(false);  // the scene shows it only after its predecessor
  MakePlayer();
  player->GetNode().SetPosition({0, 0, 0});
  Seconds(0.3f);
  ASSERT_EQ(first.flag->Value(), 1);
  EXPECT_TRUE(second.addition->GetNode().ActiveSelf());
  EXPECT_EQ(second.flag->Value(), 0);
  EXPECT_EQ(money->Value(), 80);

  MoveTo({6, 0, 0});
  Seconds(0.5f);
  EXPECT_EQ(second.flag->Value(), 1);
  EXPECT_EQ(money->Value(), 50);
}

TEST_F(AdditiveTest, ARestartRestoresBoughtAndHalfPaidAdditions) {
  startMoney = 1000;
  StartProcess();
  {
    Zone& first = AddZone("First", 20, {0, 0, 0});
    Zone& second = AddZone("Second", 300, {6, 0, 0});
    first.addition->SetNextObject(second.addition);
    Start();
    second.addition->GetNode().SetActive(false);
    MakePlayer();
    MoveTo({0, 0, 0});
    Seconds(0.5f);
    ASSERT_EQ(first.flag->Value(), 1);
    MoveTo({6, 0, 0});
    // Fifteen frames with MoveTo's own; the fourth payment would fall in the frame of the move
    // away, so the zone stays at 268.
    Seconds(0.28f);  // 10, 11, 11
    MoveTo(kAway);
    ASSERT_EQ(second.price->Value(), 300 - 32);
    ASSERT_EQ(money->Value(), 1000 - 20 - 32);
  }

  // The old entries point into the world that StartProcess clears; left in, Start would hand them
  // to the new manager. The store outlives the restart, so 948 and 268 must come back in spite of
  // the defaults of 1000 and 300.
  zones.clear();
  StartProcess();
  Zone& first = AddZone("First", 20, {0, 0, 0});
  Zone& second = AddZone("Second", 300, {6, 0, 0});
  first.addition->SetNextObject(second.addition);
  const glm::vec3 place = first.target->Position();
  Start();
  // Hidden only if the first is not bought: doing it regardless would undo the offer that
  // restoring the first has just made.
  if (first.flag->Value() == 0) second.addition->GetNode().SetActive(false);
  EXPECT_EQ(money->Value(), 1000 - 52);
  EXPECT_EQ(first.flag->Value(), 1);
  EXPECT_FALSE(first.addition->GetNode().ActiveSelf()) << "a bought zone stays hidden";
  EXPECT_TRUE(first.target->ActiveSelf());
  EXPECT_TRUE(first.shown->ActiveSelf());
  EXPECT_FALSE(first.hidden->ActiveSelf());
  // No frame has run since Start, so the offset is still exact and the tolerance can be tight.
  EXPECT_NEAR(first.target->Position().y, place.y - 3.0f, 1e-4f) << "restored with the pop-in";
  EXPECT_TRUE(second.addition->GetNode().ActiveSelf()) << "the successor's zone is offered";
  Step();
  EXPECT_LT(std::stoi(second.label->text), 30) << "counting up from 0";
  // Thirteen frames after Start, 0.26 s, the count should be about half-way to 268; the 15 frames
  // after that let it finish.
  Seconds(0.24f);
  const int midway = std::stoi(second.label->text);
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 200);
  Seconds(0.3f);
  EXPECT_EQ(second.label->text, "268") << "counted up to the saved remaining price";
  EXPECT_NEAR(glm::length(first.target->Position() - place), 0.0f, 1e-4f);
}

// The list is filled by hand because Start would take it from `zones`. The tree is spawned first,
// as in Start, so the null entry is what sets this apart from a normal set-up.
TEST_F(AdditiveTest, AnEmptyEntryInTheManagersListStopsTheSetUp) {
  auto& additions = world->NewNode("Additions", levels).AddComponent<AdditiveManager>();
  additions.additives = {nullptr};
  SpawnLevels();
  EXPECT_THROW(additions.Init(nullptr), std::runtime_error);
}

}  // namespace
}  // namespace cs::test
