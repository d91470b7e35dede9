// A tiny physics scene for the physics tests: a world with a PhysicsWorld, helpers that make
// nodes with colliders, and a recorder component that logs every contact hook it receives.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/context/ProcessContext.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace cs::testing {

using EventLog = std::vector<std::string>;

// Logs "<own node>.<Hook>(<other node>)"; an optional hook runs on trigger enter.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(EventLog& log) : _log(log) {}
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionStay;

  void OnTriggerEnter(Collider& other) override {
    Write("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Write("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", *c.collider); }
  void OnCollisionStay(const Collision& c) override {
    Write("CollisionStay", *c.collider);
    if (onCollisionStay) onCollisionStay(c);
  }
  void OnCollisionExit(const Collision& c) override { Write("CollisionExit", *c.collider); }

 private:
  void Write(const char* hook, Collider& other) {
    _log.push_back(GetNode().Name() + "." + hook + "(" + other.GetNode().Name() + ")");
  }
  EventLog& _log;
};

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() {
    ProcessContext::Reset();
    physics = &world.AddSystem<PhysicsWorld>();
  }
  ~PhysicsScene() override {
    world.Clear();
    ProcessContext::Reset();
  }

  Node& Make(const std::string& name, const glm::vec3& position, Node* parent = nullptr) {
    Node& n = world.CreateNode(name, parent);
    n.SetPosition(position);
    return n;
  }
  BoxCollider& AddBox(Node& n, const glm::vec3& size, bool trigger = false) {
    auto& c = n.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  SphereCollider& AddSphere(Node& n, float radius, bool trigger = false) {
    auto& c = n.AddComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
  }
  ContactRecorder& Record(Node& n) { return n.AddComponent<ContactRecorder>(log); }

  /// One frame holding exactly one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
  }
  /// The log since the last call.
  EventLog Take() {
    EventLog out;
    out.swap(log);
    return out;
  }

  EventLog log;  // declared before the world: the world's teardown still reports exits into it
  World world;
  PhysicsWorld* physics = nullptr;
};

}  // namespace cs::testing
