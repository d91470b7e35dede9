// Solid contacts: falling under gravity and resting, contact normals on both sides of a contact,
// and which solids touch at all.
#include <gmock/gmock.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace cs::testing {
namespace {

using ::testing::IsEmpty;

struct Seen {
  std::string other;
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};
};

// A 20 m floor whose top is at y = 0.
class PhysicsCollision : public PhysicsScene {
 protected:
  PhysicsCollision() {
    floor = &Make("floor", {0, -0.5f, 0});
    AddBox(*floor, {20, 1, 20});
    Record(*floor);
  }
  Node& DropBox(const std::string& name, const glm::vec3& position) {
    Node& n = Make(name, position);
    AddBox(n, {1, 1, 1});
    n.AddComponent<Rigidbody>();
    Record(n);
    return n;
  }
  // Collects what a node's recorder sees in OnCollisionStay.
  void Watch(Node& n, std::vector<Seen>& into) {
    n.GetComponent<ContactRecorder>()->onCollisionStay = [&into](const Collision& c) {
      into.push_back({c.node->Name(), {c.contacts.begin(), c.contacts.end()}, c.relativeVelocity});
    };
  }
  static long Count(const EventLog& l, const std::string& entry) { return std::count(l.begin(), l.end(), entry); }

  Node* floor = nullptr;
};

TEST_F(PhysicsCollision, DynamicBodyFallsUnderGravityRestsOnTheFloorAndLeavesWhenLifted) {
  Node& box = DropBox("box", {0, 3, 0});
  auto& body = *box.GetComponent<Rigidbody>();
  glm::vec3 impact{0.0f};
  struct Impact : Component {
    glm::vec3* out = nullptr;
    void OnCollisionEnter(const Collision& c) override { *out = c.relativeVelocity; }
  };
  box.AddComponent<Impact>().out = &impact;

  Step(25);  // half a second of free fall
  EXPECT_NEAR(3.0f - box.Position().y, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_THAT(Take(), IsEmpty());

  Step(150);
  EXPECT_NEAR(box.Position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(body.Velocity()), 0.05f);
  EXPECT_GT(impact.y, 5.0f) << "the floor came at the falling box from below at about 6 m/s";
  const EventLog resting = Take();
  EXPECT_EQ(Count(resting, "box.CollisionEnter(floor)"), 1);
  EXPECT_EQ(Count(resting, "floor.CollisionEnter(box)"), 1);
  EXPECT_EQ(Count(resting, "box.CollisionExit(floor)"), 0) << "a resting contact does not flicker";
  ASSERT_GE(resting.size(), 2u);
  EXPECT_THAT(EventLog(resting.end() - 2, resting.end()),
              ::testing::UnorderedElementsAre("floor.CollisionStay(box)", "box.CollisionStay(floor)"));

  box.SetPosition({0, 5, 0});  // moved by game code: the body is teleported
  Step();
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("box.CollisionExit(floor)", "floor.CollisionExit(box)"));
  EXPECT_GT(box.Position().y, 4.9f);
}

TEST_F(PhysicsCollision, TheTwoSidesOfAContactGetOpposingNormals) {
  // A stack: the floor, a bottom box and a top box. The bottom box is pressed from both sides,
  // which is how a squeeze shows: two of its contact normals point against each other.
  Node& bottom = DropBox("bottom", {0, 0.5f, 0});
  Node& top = DropBox("top", {0, 1.5f, 0});
  Step(50);
  std::vector<Seen> fromFloor, fromBottom, fromTop;
  Watch(*floor, fromFloor);
  Watch(bottom, fromBottom);
  Watch(top, fromTop);
  Step();

  auto normalsOf = [](const std::vector<Seen>& seen, const std::string& other) {
    std::vector<glm::vec3> normals;
    for (const Seen& s : seen) {
      if (s.other != other) continue;
      for (const ContactPoint& p : s.contacts) {
        normals.push_back(p.normal);
        EXPECT_LE(p.separation, 0.011f);
      }
    }
    return normals;
  };
  const glm::vec3 up{0, 1, 0};
  auto allAlong = [](const std::vector<glm::vec3>& normals, const glm::vec3& dir) {
    return !normals.empty() && std::all_of(normals.begin(), normals.end(), [&](const glm::vec3& n) {
      return glm::dot(n, dir) > 0.99f;
    });
  };
  EXPECT_TRUE(allAlong(normalsOf(fromBottom, "floor"), up)) << "the floor pushes the bottom box up";
  EXPECT_TRUE(allAlong(normalsOf(fromFloor, "bottom"), -up)) << "and the box pushes the floor down";
  EXPECT_TRUE(allAlong(normalsOf(fromBottom, "top"), -up));
  EXPECT_TRUE(allAlong(normalsOf(fromTop, "bottom"), up));

  std::vector<glm::vec3> all;
  for (const Seen& s : fromBottom) {
    for (const ContactPoint& p : s.contacts) all.push_back(p.normal);
  }
  bool opposing = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) opposing = opposing || glm::dot(all[i], all[j]) < 0.0f;
  }
  EXPECT_TRUE(opposing);
  for (const Seen& s : fromBottom) {
    for (const ContactPoint& p : s.contacts) EXPECT_NEAR(p.point.y, s.other == "floor" ? 0.0f : 1.0f, 0.02f);
  }
}

TEST_F(PhysicsCollision, BodyMadeOfChildCollidersLandsOnItsChildrenAndItsNodeHearsThem) {
  // A cart: a body node without a shape of its own and two wheels below it, one on a layer the
  // floor does not collide with (that wheel passes through; the other carries the cart).
  Node& cart = Make("cart", {0, 2, 0});
  auto& body = cart.AddComponent<Rigidbody>();
  body.constraints = Rigidbody::Constraints::FreezeRotation;
  Record(cart);
  Node& front = Make("front", {0, 1.5f, 1}, &cart);
  AddSphere(front, 0.25f);
  Record(front);
  Node& ghost = Make("ghost", {0, 1.0f, -1}, &cart);
  AddSphere(ghost, 0.25f);
  ghost.SetLayer(Layers::NameToLayer("Item"));
  Layers::SetCollision(Layers::NameToLayer("Item"), Layers::kDefault, false);
  Step(150);
  EXPECT_NEAR(front.Position().y, 0.25f, 0.03f) << "resting on the front wheel";
  EXPECT_NEAR(cart.Position().y, 0.75f, 0.03f);
  EXPECT_NEAR(ghost.Position().y, -0.25f, 0.03f) << "the ghost wheel sank into the floor";
  const EventLog l = Take();
  EXPECT_EQ(Count(l, "front.CollisionEnter(floor)"), 1);
  EXPECT_EQ(Count(l, "cart.CollisionEnter(floor)"), 1) << "the body's node hears its children";
  EXPECT_EQ(Count(l, "floor.CollisionEnter(front)"), 1);
  EXPECT_EQ(Count(l, "floor.CollisionEnter(ghost)"), 0);
  EXPECT_GT(Count(l, "cart.CollisionStay(floor)"), 50);
}

TEST_F(PhysicsCollision, SolidsWithoutADynamicBodyNeverTouch) {
  Node& crate = Make("crate", {0, 0, 0});  // sunk halfway into the floor
  AddBox(crate, {1, 1, 1});
  Record(crate);
  Node& lift = Make("lift", {2, 0, 0});
  AddBox(lift, {1, 1, 1});
  lift.AddComponent<Rigidbody>().isKinematic = true;
  Record(lift);
  Step(3);
  lift.SetPosition({0, 0.2f, 0});  // moved through the crate
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace cs::testing
