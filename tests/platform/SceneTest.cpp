// Scene graph and component lifecycle.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace cs {
namespace {

using Events = std::vector<std::string>;

// Records every lifecycle call into a shared list; `field` stands for an editor-set field.
class Recorder : public Component {
 public:
  Recorder(Events& log, std::string name) : _log(log), _name(std::move(name)) {}
  int field = 0;
  // Starts at -1 so that an Awake that never ran can be told from one that saw the default field
  // value of 0.
  int fieldSeenInAwake = -1;
  void Awake() override {
    fieldSeenInAwake = field;
    _log.push_back(_name + ".Awake");
  }
  void OnEnable() override { _log.push_back(_name + ".OnEnable"); }
  void Start() override { _log.push_back(_name + ".Start"); }
  void Update() override { _log.push_back(_name + ".Update"); }
  void OnDisable() override { _log.push_back(_name + ".OnDisable"); }
  void OnDestroy() override { _log.push_back(_name + ".OnDestroy"); }

 private:
  Events& _log;
  std::string _name;
};

class Early : public Recorder {
 public:
  // A lower order runs earlier. The spawn test shows it beating tree position: Early sits on the
  // child and is added last, yet its calls come first.
  static constexpr int kExecutionOrder = -100;
  using Recorder::Recorder;
};

class Quiet : public Component {};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Lifecycle calls go in phases over the whole tree: every Awake, then every OnEnable, and on the
// first step every Start before any Update. Within a phase, execution order comes first and tree
// order second, parent before child.
TEST(Scene, BuiltTreeSpawnsWithFieldsSetBeforeAwakeInTreeOrder) {
  Events log;  // outlives the world, whose teardown still logs
  World world;
  Node& root = world.NewNode("root");
  Node& child = world.NewNode("child", &root);
  auto& a = root.AddComponent<Recorder>(log, "root");
  auto& b = child.AddComponent<Recorder>(log, "child");
  auto& e = child.AddComponent<Early>(log, "early");
  a.field = 7;
  b.field = 8;
  EXPECT_TRUE(log.empty()) << "a built tree has no lifecycle yet";

  // Nodes from NewNode stay dormant until this call, which is what leaves time to set fields that
  // Awake will read.
  world.Spawn(root);
  EXPECT_EQ(a.fieldSeenInAwake, 7);
  EXPECT_EQ(b.fieldSeenInAwake, 8);
  EXPECT_EQ(log,
            (Events{"early.Awake", "root.Awake", "child.Awake", "early.OnEnable", "root.OnEnable", "child.OnEnable"}));
  log.clear();
  world.Step(0.01f);
  EXPECT_EQ(log, (Events{"early.Start", "root.Start", "child.Start", "early.Update", "root.Update", "child.Update"}));
  (void)e;
}

TEST(Scene, InactiveNodesWaitForActivationBeforeAwake) {
  Events log;  // outlives the world, whose teardown still logs
  World world;
  Node& root = world.CreateNode("root");
  Node& child = world.NewNode("child");
  child.SetActive(false);
  child.AddComponent<Recorder>(log, "c");
  // Spawning under a live parent does not wake the child, because its own active flag is off.
  world.Spawn(child, &root);
  world.Step(0.01f);
  EXPECT_TRUE(log.empty());
  // Activation runs Awake and OnEnable within the call; Start and Update wait for the next step.
  child.SetActive(true);
  EXPECT_EQ(log, (Events{"c.Awake", "c.OnEnable"}));
  world.Step(0.01f);
  EXPECT_EQ(log, (Events{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
  log.clear();
  // Switching off the parent leaves the child's own flag on but makes it inactive in the
  // hierarchy. Its component gets a single OnDisable and no further Update.
  root.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  world.Step(0.01f);
  EXPECT_EQ(log, (Events{"c.OnDisable"}));
}

TEST(Scene, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
  Events log;  // outlives the world, whose teardown still logs
  World world;
  Node& n = world.CreateNode("n");
  auto& r = n.AddComponent<Recorder>(log, "r");
  // The node is already live, so AddComponent has run Awake and OnEnable by now. Start has not run
  // yet and stays owed until the component is enabled again; Awake is not repeated.
  r.SetEnabled(false);
  world.Step(0.01f);
  EXPECT_EQ(log, (Events{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  log.clear();
  r.SetEnabled(true);
  world.Step(0.01f);
  EXPECT_EQ(log, (Events{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST(Scene, DestructionIsDeferredAndNotifiesBindings) {
  Events log;  // outlives the world, whose teardown still logs
  World world;
  Node& parent = world.CreateNode("parent");
  Node& child = world.CreateNode("child", &parent);
  child.AddComponent<Recorder>(log, "c");
  Weak<Node> weakChild(&child);
  bool bound = false;
  child.OnDestroyed([&] { bound = true; });
  world.Step(0.01f);
  // Drops the start-up calls so that the list below holds only what happens from Destroy onwards.
  log.clear();

  parent.Destroy();
  EXPECT_TRUE(weakChild) << "destruction waits for the end of the frame";
  world.Step(0.01f);
  EXPECT_FALSE(weakChild);
  EXPECT_TRUE(bound);
  // The frame in which a node is marked for destruction still updates it, so Update comes before
  // OnDisable and OnDestroy. Destroying the parent takes the child along.
  EXPECT_EQ(log, (Events{"c.Update", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(world.RootCount(), 0u);
}

TEST(Scene, DestroyingAComponentKeepsItsNode) {
  Events log;  // outlives the world, whose teardown still logs
  World world;
  Node& n = world.CreateNode("n");
  auto& r = n.AddComponent<Recorder>(log, "r");
  Weak<Component> weak(&r);
  r.Destroy();
  // Removal is deferred for components as well; the node itself stays, with an empty component
  // list.
  world.Step(0.01f);
  EXPECT_FALSE(weak);
  EXPECT_EQ(n.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(n.ComponentCount(), 0u);
}

TEST(Scene, ReparentingKeepsWorldPlacement) {
  struct Case {
    const char* name;
    glm::vec3 parentScale;
    glm::vec3 expectedLocalScale;
  };
  // An item of world scale 1 gets the reciprocal of the parent's scale per axis: a scale of 4
  // gives 0.25 and 0.5 gives 2. An axis of 0 has no reciprocal and is expected to yield 0, not
  // infinity or NaN.
  const Case cases[] = {
      {"uniform", {2, 2, 2}, {0.5f, 0.5f, 0.5f}},
      {"non-uniform", {1, 4, 0.5f}, {1, 0.25f, 2}},
      {"zero on one axis", {0, 1, 1}, {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Node& parent = world.CreateNode("parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(c.parentScale);
    Node& item = world.CreateNode("item");
    item.SetLocalPosition({5, 0, 0});
    // Called without any request to keep the local values, so the local position and scale are
    // recomputed to hold the item where it was in the world.
    item.SetParent(&parent);
    const glm::vec3 local = item.LocalPosition();
    const glm::vec3 scale = item.LocalScale();
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(std::isnan(local[i]));
      EXPECT_FALSE(std::isnan(scale[i]));
    }
    EXPECT_TRUE(Near(scale, c.expectedLocalScale));
    // A parent axis of scale 0 flattens everything below it, so no local position could bring back
    // (5, 0, 0). That case checks only for NaN and the expected scale.
    if (c.parentScale.x != 0 && c.parentScale.z != 0) {
      EXPECT_TRUE(Near(item.Position(), {5, 0, 0}));
    }
    item.SetParent(nullptr);
    EXPECT_EQ(item.Parent(), nullptr);
  }
}

TEST(Scene, TransformsComposeAndLookAtPointsForward) {
  World world;
  Node& a = world.CreateNode("a");
  a.SetLocalPosition({0, 0, 10});
  a.SetLocalEulerAngles({0, 90, 0});
  Node& b = world.CreateNode("b", &a);
  b.SetLocalPosition({0, 0, 1});  // one step along a's forward, which is +X
  EXPECT_TRUE(Near(b.Position(), {1, 0, 10}));
  EXPECT_TRUE(Near(a.Forward(), {1, 0, 0}));

  Node& eye = world.CreateNode("eye");
  eye.SetPosition({0, 5, -5});
  eye.LookAt({0, 0, 0});
  // Forward is local +Z, so looking from (0, 5, -5) at the origin must give the normalized
  // difference (0, -5, 5).
  EXPECT_TRUE(Near(eye.Forward(), glm::normalize(glm::vec3(0, -5, 5))));
}

TEST(Scene, SiblingOrderAndLookup) {
  World world;
  Node& root = world.CreateNode("root");
  Node& a = world.CreateNode("a", &root);
  Node& b = world.CreateNode("b", &root);
  Node& deep = world.CreateNode("deep", &b);
  deep.AddComponent<Quiet>();
  EXPECT_EQ(b.SiblingIndex(), 1);
  // Moving b from place 1 to 0 pushes a from 0 to 1, although a itself was not touched.
  b.SetAsFirstSibling();
  EXPECT_EQ(root.Child(0), &b);
  EXPECT_EQ(a.SiblingIndex(), 1);
  EXPECT_EQ(root.Find("b/deep"), &deep);
  EXPECT_NE(root.GetComponentInChildren<Quiet>(), nullptr);
  b.SetActive(false);
  // The search skips inactive branches: deep is active itself but lies below b. Passing true
  // includes such branches.
  EXPECT_EQ(root.GetComponentInChildren<Quiet>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Quiet>(true), nullptr);
}

// Sibling indices are kept, not searched for: after every kind of change to a child list each
// child must report its place.
TEST(Scene, SiblingIndicesFollowEveryChangeOfTheChildList) {
  World world;
  Node& root = world.CreateNode("root");
  Node& other = world.CreateNode("other");
  std::vector<Node*> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(&world.CreateNode("k" + std::to_string(i), &root));
  // Compares each child's own index with its real place in the list. The label names the step that
  // broke the order when a check fails.
  const auto expectInOrder = [](const Node& parent, const char* after) {
    SCOPED_TRACE(after);
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
      EXPECT_EQ(parent.Child(i)->SiblingIndex(), static_cast<int>(i));
  };
  // By number, the order goes from 0 1 2 3 4 5 to 0 4 1 2 3 5, and the next move makes it 4 1 2 3
  // 0 5.
  kids[4]->SetSiblingIndex(1);
  expectInOrder(root, "moved forward");
  kids[0]->SetSiblingIndex(4);
  expectInOrder(root, "moved back");
  kids[2]->SetParent(&other);
  expectInOrder(root, "re-parented away");
  expectInOrder(other, "re-parented in");
  // Coming back appends at the end and does not restore the old place: 4 1 3 0 5 2.
  kids[2]->SetParent(&root);
  EXPECT_EQ(root.Child(root.ChildCount() - 1), kids[2]);
  world.NewNode("built", &root);
  expectInOrder(root, "a built child added");
  // Child 0 is number 4 here, so the two front neighbours go in the same frame. Of seven children,
  // 3 0 5 2 and the built one remain.
  kids[1]->Destroy();
  root.Child(0)->Destroy();
  world.Step(0.01f);
  expectInOrder(root, "destroyed");
  EXPECT_EQ(root.ChildCount(), 5u);
  EXPECT_EQ(kids[2]->Parent(), &root);
  EXPECT_EQ(other.SiblingIndex(), 1) << "roots are numbered among the scene's roots";
}

struct CountingSystem : WorldSystem {};
struct CountingSystemChild : CountingSystem {};
struct OtherSystem : WorldSystem {};

TEST(Scene, SystemLookupsSeeSystemsAddedAfterAnEarlierMiss) {
  World world;
  // The misses are deliberate. A lookup that remembered "not found" for good would still return
  // null after the matching system is added.
  EXPECT_EQ(world.GetSystem<CountingSystem>(), nullptr);
  OtherSystem& other = world.AddSystem<OtherSystem>();
  EXPECT_EQ(world.GetSystem<CountingSystem>(), nullptr);
  CountingSystemChild& child = world.AddSystem<CountingSystemChild>();
  EXPECT_EQ(world.GetSystem<CountingSystem>(), &child) << "a derived system answers for its base";
  EXPECT_EQ(world.GetSystem<CountingSystemChild>(), &child);
  EXPECT_EQ(world.GetSystem<OtherSystem>(), &other);
  // An exact type match added later does not displace the derived system that already answers for
  // the base.
  world.AddSystem<CountingSystem>();
  EXPECT_EQ(world.GetSystem<CountingSystem>(), &child) << "the first added still wins";
  // Guards against a lookup result shared between worlds: the first world has already found this
  // type by now.
  World second;
  EXPECT_EQ(second.GetSystem<CountingSystem>(), nullptr) << "each world has its own";
}

TEST(Scene, SceneLoadKeepsSurvivors) {
  World world;
  int built = 0;
  // The builder refers to the local counter, which shows that the step runs it exactly once.
  world.RegisterScene("Shop", [&](World& w) {
    ++built;
    w.CreateNode("shop-floor");
  });
  Node& pool = world.CreateNode("pool");
  // Only marked nodes outlive a load, which is why pool is still found below and title is not.
  pool.SetSurvivesSceneLoad(true);
  world.CreateNode("title");
  world.LoadScene("Shop");
  world.Step(0.01f);
  EXPECT_EQ(built, 1);
  EXPECT_NE(world.FindNode("pool"), nullptr);
  EXPECT_NE(world.FindNode("shop-floor"), nullptr);
  EXPECT_EQ(world.FindNode("title"), nullptr);
  EXPECT_THROW(world.LoadScene("Nowhere"), std::invalid_argument);
}

// A component that re-parents a sibling while being destroyed: the guard queues the change.
class Mover : public Component {
 public:
  Node* target = nullptr;
  Node* newParent = nullptr;
  // Runs while the tree is being taken apart. Both pointers must be set first, since target is
  // used without a check.
  void OnDestroy() override { target->SetParent(newParent); }
};

TEST(Scene, TreeChangesDuringDestructionAreQueued) {
  World world;
  Node& doomed = world.CreateNode("doomed");
  Node& kid = world.CreateNode("kid", &doomed);
  Node& keeper = world.CreateNode("keeper");
  Node& other = world.CreateNode("other");
  auto& m = doomed.AddComponent<Mover>();
  m.target = &other;
  m.newParent = &keeper;
  auto& m2 = kid.AddComponent<Mover>();
  // The first mover sends a living node to keeper, the second a node that is itself being
  // destroyed. Only the first request may take effect; a count of 2 under keeper would mean that
  // kid got away.
  m2.target = &kid;  // tries to escape its dying parent
  m2.newParent = &keeper;
  doomed.Destroy();
  world.Step(0.01f);
  EXPECT_EQ(other.Parent(), &keeper);
  EXPECT_EQ(keeper.ChildCount(), 1u) << "a dying node does not escape destruction";
}

TEST(Scene, FixedStepsFollowScaledTime) {
  struct Fixed : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  World world;
  auto& f = world.CreateNode("f").AddComponent<Fixed>();
  world.SetTimeScale(2.0f);
  world.StepFrames(10, 0.01f);  // 0.2 game seconds
  // 10 frames of 0.01 at double speed are 0.2 game seconds, so 10 calls mean a fixed step of 0.02.
  // Counting unscaled time would give only 5.
  EXPECT_EQ(f.steps, 10);
  EXPECT_NEAR(world.Time(), 0.2, 1e-6);
}

}  // namespace
}  // namespace cs
