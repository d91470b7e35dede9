// Trigger events: enter / stay / exit order, leaving on disable, deactivation and destruction,
// fast pass-throughs, callbacks that tear things down, layers and rigid-body nodes.
#include <gmock/gmock.h>

#include "PhysicsTestScene.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A 2 m trigger box at the origin and a solid ball (no rigid body) parked to its left.
class PhysicsTrigger : public PhysicsScene {
 protected:
  PhysicsTrigger() {
    area = &Make("area", {0, 0, 0});
    AddBox(*area, {2, 2, 2}, true);
    Record(*area);
    ball = &Make("ball", {-5, 0, 0});
    ballCollider = &AddSphere(*ball, 0.25f);
    Record(*ball);
  }
  void EnterAndSettle() {
    ball->SetPosition({0, 0, 0});
    Step(2);
    ASSERT_THAT(Take(), ElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)", "area.TriggerStay(ball)",
                                    "ball.TriggerStay(area)"));
  }

  Node* area = nullptr;
  Node* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
};

TEST_F(PhysicsTrigger, EnterOnFirstStepOfOverlapThenStayThenExitWhenItEnds) {
  Step();
  EXPECT_THAT(Take(), IsEmpty());

  ball->SetPosition({-1.2f, 0, 0});  // the ball's edge is 5 cm inside the area
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)"));
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerStay(ball)", "ball.TriggerStay(area)"));
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerStay(ball)", "ball.TriggerStay(area)"));

  ball->SetPosition({-1.3f, 0, 0});  // 5 cm outside
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerExit(ball)", "ball.TriggerExit(area)"));
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsTrigger, StillOverlapKeepsReportingStayEveryStep) {
  // Neither side moves after the enter: the answer is reused, and still reported each step.
  EnterAndSettle();
  Step(10);
  EXPECT_EQ(Take().size(), 20u);
}

TEST_F(PhysicsTrigger, TriggersNeedNoBodyAndReportEachOther) {
  ballCollider->isTrigger = true;
  Step();
  EnterAndSettle();
}

TEST_F(PhysicsTrigger, FastPassThroughReportsNothingAndLeavesNoStaleStay) {
  // Across the whole area within one step: the ball never overlaps it at a step.
  ball->SetPosition({5, 0, 0});
  Step();
  EXPECT_THAT(Take(), IsEmpty());

  // Deep inside, then just out on the far side while the bounds still touch: one exit, and no
  // stay afterwards from anything remembered about the deep overlap.
  EnterAndSettle();
  ball->SetPosition({1.26f, 0, 0});
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerExit(ball)", "ball.TriggerExit(area)"));
  Step(5);
  EXPECT_THAT(Take(), IsEmpty());
}

struct LeaveCase {
  const char* name;
  std::function<void(Node& area, Node& ball, Collider& ballCollider)> leave;
  std::function<void(Node& area, Node& ball, Collider& ballCollider)> comeBack;  // empty: cannot
  bool reportedAtOnce;  // before the next step (destruction waits for the end of the frame)
};

class PhysicsTriggerLeaving : public PhysicsTrigger, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsTriggerLeaving, ExitIsReportedToBothSidesAndNothingAfterwards) {
  EnterAndSettle();
  const LeaveCase& c = GetParam();
  c.leave(*area, *ball, *ballCollider);
  if (c.reportedAtOnce) {
    EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerExit(ball)", "ball.TriggerExit(area)"));
    Step();
  } else {
    Step();  // the frame's fixed step still sees the pair; the destruction at its end ends it
    EXPECT_THAT(Take(), ElementsAre("area.TriggerStay(ball)", "ball.TriggerStay(area)", "area.TriggerExit(ball)",
                                    "ball.TriggerExit(area)"));
  }
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
  if (c.comeBack) {
    c.comeBack(*area, *ball, *ballCollider);
    Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsTriggerLeaving,
    ::testing::Values(
        LeaveCase{"DisableCollider", [](Node&, Node&, Collider& c) { c.SetEnabled(false); },
                  [](Node&, Node&, Collider& c) { c.SetEnabled(true); }, true},
        LeaveCase{"DeactivateNode", [](Node&, Node& b, Collider&) { b.SetActive(false); },
                  [](Node&, Node& b, Collider&) { b.SetActive(true); }, true},
        LeaveCase{"DeactivateTheArea", [](Node& a, Node&, Collider&) { a.SetActive(false); },
                  [](Node& a, Node&, Collider&) { a.SetActive(true); }, true},
        LeaveCase{"DestroyCollider", [](Node&, Node&, Collider& c) { c.Destroy(); }, nullptr, false},
        LeaveCase{"DestroyNode", [](Node&, Node& b, Collider&) { b.Destroy(); }, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTrigger, CallbacksMayDisableAndDestroyWhatTheyAreToldAbout) {
  // The ball enters two areas and a third collider enters the first area in the same step. The
  // first area's enter handler disables the first collider it hears of and destroys the second's
  // node. Every side hears a balanced story: the second area never hears of the ball (its enter
  // was still queued when the ball left), the first area and the ball hear enter then exit.
  Node& area2 = Make("area2", {1.7f, 0, 0});
  AddBox(area2, {1, 1, 1}, true);
  Record(area2);
  Node& third = Make("third", {-5, 0, 0});
  AddSphere(third, 0.25f);
  Record(third);
  int heard = 0;
  area->GetComponent<ContactRecorder>()->onTriggerEnter = [&](Collider& other) {
    ++heard;
    if (heard == 1) other.SetEnabled(false);
    if (heard == 2) other.GetNode().Destroy();
  };
  ball->SetPosition({1.0f, 0, 0});  // in both areas
  third.SetPosition({-0.5f, 0, 0});
  Step();
  EXPECT_THAT(Take(), ElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)",    //
                                  "area.TriggerEnter(third)", "third.TriggerEnter(area)",  //
                                  "area.TriggerExit(ball)", "ball.TriggerExit(area)",      // the disable
                                  "area.TriggerExit(third)", "third.TriggerExit(area)"));  // end of frame
  Step(2);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(physics->ColliderCount(), 2u);
}

TEST_F(PhysicsTrigger, LayersThatDoNotCollideNeverTouchAndTheMatrixAppliesWithinAStep) {
  const int eventArea = Layers::NameToLayer("EventArea");
  const int item = Layers::NameToLayer("Item");
  area->SetLayer(eventArea);
  ball->SetLayer(item);
  Layers::SetCollision(eventArea, item, false);
  ball->SetPosition({0, 0, 0});
  Step(2);
  EXPECT_THAT(Take(), IsEmpty());

  Layers::SetCollision(eventArea, item, true);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)"));

  ball->SetLayer(Layers::kDefault);  // still colliding with EventArea: the pair carries on
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerStay(ball)", "ball.TriggerStay(area)"));
  Layers::SetCollision(eventArea, Layers::kDefault, false);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerExit(ball)", "ball.TriggerExit(area)"));
}

TEST_F(PhysicsTrigger, FollowsTheNodesRotationAndScale) {
  // A long thin area turned a quarter around Y and scaled: it reaches along Z, not X.
  area->GetComponent<BoxCollider>()->size = {6, 1, 0.5f};
  area->SetEulerAngles({0, 90, 0});
  ball->SetPosition({0, 0, 2.5f});
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerEnter(ball)", "ball.TriggerEnter(area)"));
  area->SetLocalScale({0.5f, 1, 1});  // now 3 m long: the ball at 2.5 m is outside
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerExit(ball)", "ball.TriggerExit(area)"));
}

TEST_F(PhysicsTrigger, RigidBodysNodeHearsItsChildCollidersAndTheBodyMovesThemIn) {
  ball->Destroy();
  Step();
  Take();
  Node& cart = Make("cart", {-5, 0, 0});
  auto& body = cart.AddComponent<Rigidbody>();
  body.isKinematic = true;
  Record(cart);
  Node& wheel = Make("wheel", {-5, 0, 0.5f}, &cart);
  AddSphere(wheel, 0.25f);
  Record(wheel);
  Step();
  EXPECT_THAT(Take(), IsEmpty());
  cart.SetPosition({0, 0, 0});
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("area.TriggerEnter(wheel)", "wheel.TriggerEnter(area)",
                                           "cart.TriggerEnter(area)"));
}

}  // namespace
}  // namespace cs::testing
