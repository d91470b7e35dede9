/*
 * Checks the life of pooled copies: making them ahead of need, handing them out, taking them back
 * and keeping them across a scene load. A template is built through TemplateRegistry, and its name
 * is the key that ties together the registered builder, the pool's queue and the holder node that
 * idle copies are parked under. The holder's children and the idle queue are counted separately,
 * since a copy can sit under the holder without being available. SetUp resets the process-wide
 * state before it registers the template.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/PoolManager.h"
#include "core/TemplateRegistry.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// A pooled piece with a reference into its own tree, as goods and money pieces have.
class Piece : public Component {
 public:
  Node* shine = nullptr;
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

// Stands for a component type that the coin template does not have.
class Other : public Component {};

constexpr const char* kCoin = "Coin";

class PoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessContext::Reset();
    TemplateRegistry::Register(kCoin, [](World& w) -> Node& {
      // The builder's own name for the root does not last: the tests find the copies under the
      // registered name "Coin".
      Node& root = w.NewNode("anything");
      Node& shine = w.NewNode("Shine", &root);
      root.AddComponent<Piece>().shine = &shine;
      return root;
    });
    // An empty scene, there only so that LoadScene has somewhere to go.
    world.RegisterScene("Shop", [](World&) {});
    coin = &TemplateRegistry::Build(kCoin, world).GetComponent<Piece>()->GetNode();
  }

  Node& Holder() {
    Node* holder = PoolManager::Holder(kCoin);
    EXPECT_NE(holder, nullptr);
    return *holder;
  }
  // With `isAutoNew` true an empty pool makes a new copy; with false it gives null.
  Node* Take(bool active = true, bool isAutoNew = true) { return PoolManager::InstantiateObject(*coin, active, isAutoNew); }

  World world;
  Node* coin = nullptr;  // the template: built, never spawned
};

TEST_F(PoolManagerTest, InitQueueArrayFillsUpToTheCountWithInactiveCopiesUnderASurvivingHolder) {
  PoolManager::InitQueueArray(*coin, 5);
  Node& holder = Holder();
  EXPECT_EQ(holder.Name(), kCoin);
  EXPECT_EQ(holder.Parent(), nullptr);
  EXPECT_TRUE(holder.SurvivesSceneLoad());
  ASSERT_EQ(holder.ChildCount(), 5u);
  for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
    Node& copy = *holder.Child(i);
    EXPECT_EQ(copy.Name(), kCoin);
    EXPECT_FALSE(copy.ActiveSelf());
    auto* piece = copy.GetComponent<Piece>();
    ASSERT_NE(piece, nullptr);
    // Copies wake once when they are made, even though they are parked inactive.
    EXPECT_EQ(piece->awakeCount, 1);
    EXPECT_EQ(piece->shine->Parent(), &copy) << "a copy's references point into the copy";
  }

  // The count is a target, not an addition: asking for 3 with 5 idle adds nothing, and asking for
  // 8 then adds three.
  PoolManager::InitQueueArray(*coin, 3);
  EXPECT_EQ(holder.ChildCount(), 5u);
  PoolManager::InitQueueArray(*coin, 8);
  EXPECT_EQ(holder.ChildCount(), 8u);
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 8u);
  EXPECT_FALSE(coin->IsSpawned()) << "the template itself is never used";
}

TEST_F(PoolManagerTest, EmptyPoolWithoutAutoNewGivesNothingAndMakesNothing) {
  EXPECT_EQ(Take(true, false), nullptr);
  // The failed request still opened the pool, so a holder exists, but with no children.
  EXPECT_EQ(Holder().ChildCount(), 0u);
}

TEST_F(PoolManagerTest, CopiesComeBackInTheOrderTheyWereMadeOrReturned) {
  PoolManager::InitQueueArray(*coin, 2);
  Node* first = Holder().Child(0);
  Node* second = Holder().Child(1);
  Node* a = Take();
  Node* b = Take();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), &Holder()) << "a handed-out copy stays under the holder until moved";

  Node& shelf = world.CreateNode("Shelf");
  b->SetParent(&shelf);
  a->SetParent(&shelf);
  // Returned in the reverse of the order taken, so that a first-in, first-out queue (b, then a)
  // can be told from a stack.
  PoolManager::RePool(*b);
  PoolManager::RePool(*a);
  EXPECT_EQ(b->Parent(), &Holder());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(Take(false), b);
  EXPECT_EQ(Take(false), a);
  EXPECT_EQ(Take(false)->GetComponent<Piece>()->awakeCount, 1) << "a third copy is made when the pool is empty";
  EXPECT_EQ(Holder().ChildCount(), 3u);
}

TEST_F(PoolManagerTest, ReturningAnIdleCopyAgainQueuesItOnce) {
  Node* a = Take();
  PoolManager::RePool(*a);
  PoolManager::RePool(*a);
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 1u);
  EXPECT_EQ(Take(true, false), a);
  EXPECT_EQ(Take(true, false), nullptr);
}

TEST_F(PoolManagerTest, AfterResetAllQueuesOldCopiesStayParkedButAreNotHandedOut) {
  PoolManager::InitQueueArray(*coin, 2);
  // Only the queue is emptied. The two old copies remain children of the holder, so the new one
  // becomes its third child, at index 2.
  PoolManager::ResetAllQueues();
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 0u);
  Node* fresh = Take(true, true);
  EXPECT_EQ(Holder().ChildCount(), 3u);
  EXPECT_EQ(fresh, Holder().Child(2));
}

TEST_F(PoolManagerTest, PoolsAndTheirCopiesSurviveASceneLoad) {
  PoolManager::InitQueueArray(*coin, 2);
  Node& shelf = world.CreateNode("Shelf");
  Take()->SetParent(&shelf);  // in use in the old scene: goes with it
  // The copy taken above has moved to the shelf, so the one still idle is now the holder's first
  // child.
  Node* parked = Holder().Child(0);
  world.LoadScene("Shop");
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(world.FindNode("Shelf"), nullptr);
  EXPECT_EQ(Holder().ChildCount(), 1u);
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 1u);
  EXPECT_EQ(Take(), parked);
}

TEST_F(PoolManagerTest, DestroyedIdleCopiesAreSkipped) {
  PoolManager::InitQueueArray(*coin, 2);
  Node* doomed = Holder().Child(0);
  Node* kept = Holder().Child(1);
  doomed->Destroy();
  EXPECT_EQ(Take(), kept) << "a copy waiting for destruction is not handed out";
  world.Step(1.0f / 60.0f);
  // One copy was destroyed and the other is in use, so nothing is left to hand out.
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 0u);
}

TEST_F(PoolManagerTest, TypedInstantiateHandsBackTheCopysComponent) {
  // The typed overload takes the template's component and returns the matching component of a
  // copy, so the result must differ from `original`.
  const Piece& original = *coin->GetComponent<Piece>();
  Piece* piece = PoolManager::InstantiateObject(original, true, true);
  ASSERT_NE(piece, nullptr);
  EXPECT_NE(piece, &original);
  EXPECT_TRUE(piece->GetNode().ActiveInHierarchy());
  EXPECT_EQ(PoolManager::InstantiateObject(original, true, false), nullptr);
}

TEST_F(PoolManagerTest, ReturningAnObjectOfAnUnknownNameOpensItsPool) {
  // No builder is registered under this name; returning an object needs only its name, not a
  // template.
  Node& stray = world.CreateNode("Stray");
  PoolManager::RePool(stray);
  Node* holder = PoolManager::Holder("Stray");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(stray.Parent(), holder);
  EXPECT_FALSE(stray.ActiveSelf());
  EXPECT_EQ(PoolManager::IdleCount("Stray"), 1u);
}

TEST_F(PoolManagerTest, TemplateFaultsAreReportedWithTheTemplateName) {
  Node& unknown = world.NewNode("Ghost");
  try {
    PoolManager::InitQueueArray(unknown, 1);
    FAIL() << "expected an error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("\"Ghost\""), std::string::npos) << e.what();
  }
  // CreateNode gives a node that is already spawned, which Build refuses: a template has to stay
  // outside the running scene.
  TemplateRegistry::Register("Spawned", [](World& w) -> Node& { return w.CreateNode("Spawned"); });
  EXPECT_THROW(TemplateRegistry::Build("Spawned", world), std::logic_error);

  // The name leads to the coin pool, but the coin's copies have no Other. The call makes a copy,
  // fails to find the component and throws, yet the copy is idle again afterwards, hence the count
  // of 1.
  const Other& wrongType = world.NewNode(kCoin).AddComponent<Other>();
  EXPECT_THROW(PoolManager::InstantiateObject(wrongType, true, true), std::logic_error);
  EXPECT_EQ(PoolManager::IdleCount(kCoin), 1u) << "the copy went back to its pool";
}

TEST_F(PoolManagerTest, AClearedWorldLeavesNoStaleHolder) {
  PoolManager::InitQueueArray(*coin, 2);
  // The pool was first filled in the fixture's world. Using it from a second world has to open a
  // new holder there, with one child and not the two parked in the first.
  World other;
  Node& template2 = TemplateRegistry::Build(kCoin, other);
  PoolManager::InitQueueArray(template2, 1);
  Node* holder = PoolManager::Holder(kCoin);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(&holder->GetWorld(), &other);
  EXPECT_EQ(holder->ChildCount(), 1u);
}

}  // namespace
}  // namespace cs
