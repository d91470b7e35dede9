// The shop's dressing in the built scene with every addition bought: the walls' dressing, the
// props and the checkout counters take no part in play (no collider, no navigation obstacle but
// the counter's own), and the follow camera, as it frames the player working a register, sees
// every answer button and the money pile: no mesh of the dressing or of the counter stands on
// the line of sight to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "content/CheckoutCounter.h"
#include "content/ShopLayout.h"
#include "goods/MoneyPool.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Box {
  glm::vec3 lo, hi;
};

/// The world-space bounds of a renderer's mesh (its box of `size` about `offset`).
Box Bounds(const MeshRenderer& r) {
  Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = r.offset + 0.5f * r.size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 w = r.GetNode().TransformPoint(corner);
    b.lo = glm::min(b.lo, w);
    b.hi = glm::max(b.hi, w);
  }
  return b;
}

/// Whether the segment from `a` to `b` passes through the box (slab test).
bool Crosses(glm::vec3 a, glm::vec3 b, const Box& box) {
  float t0 = 0.0f, t1 = 1.0f;
  const glm::vec3 d = b - a;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-6f) {
      if (a[k] < box.lo[k] || a[k] > box.hi[k]) return false;
      continue;
    }
    float near = (box.lo[k] - a[k]) / d[k], far = (box.hi[k] - a[k]) / d[k];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

class ShopDressing : public ::testing::Test {
 protected:
  ShopDressing() {
    ProcessContext::Reset();
    auto store = std::make_shared<MemorySettingsStore>();
    for (const char* bought : {"Register2Active_id21", "Register3Active_id23", "ShelfBActive_id17", "ShelfCActive_id19",
                               "PlantsActive_id27", "ShopExtensionActive_id29", "ShelfA2Active_id25"}) {
      store->SetInt(bought, 1);
    }
    Settings::Install(store);
    GameSession::Setup(world, {});
    // Every bought addition pops up from below its place over 0.5 s as the shop opens: look once
    // it stands (below the floor its buttons would be hidden by the floor itself).
    world.StepFrames(60, kFrame);
  }
  ~ShopDressing() override {
    world.Clear();
    ProcessContext::Reset();
  }
  std::vector<Node*> Dressing() const {
    std::vector<Node*> out;
    const Node* shop = world.FindNode("Shop");
    if (shop == nullptr) return out;
    for (std::size_t i = 0; i < shop->ChildCount(); ++i) {
      Node* n = shop->Child(i);
      for (const char* name : {"WallDressing", "FloorTiles", "YardJoints", "Poster", "Baskets", "Plant"}) {
        if (n->Name() == name) out.push_back(n);
      }
    }
    return out;
  }
  World world;
};

TEST_F(ShopDressing, TakesNoPartInPlay) {
  const std::vector<Node*> dressing = Dressing();
  ASSERT_GE(dressing.size(), 5u);
  for (const Node* n : dressing) {
    SCOPED_TRACE(n->Name());
    std::vector<Collider*> colliders;
    n->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    std::vector<NavObstacle*> obstacles;
    n->GetComponentsInChildren(obstacles, true);
    EXPECT_TRUE(obstacles.empty());
  }
  for (const Register* reg : world.FindComponent<RegisterManager>()->registers) {
    SCOPED_TRACE(reg->GetNode().Name());
    std::vector<NavObstacle*> obstacles;
    reg->GetNode().GetComponentsInChildren(obstacles, true);
    ASSERT_EQ(obstacles.size(), 1u) << "the counter's body, and nothing of its dressing";
    EXPECT_EQ(obstacles[0]->size, glm::vec3(CheckoutCounter::kWidth, CheckoutCounter::kHeight, CheckoutCounter::kDepth));
  }
}

TEST_F(ShopDressing, TheFollowCameraAtARegisterSeesItsButtonsAndItsPile) {
  std::vector<const MeshRenderer*> solid;
  for (const Node* n : Dressing()) {
    std::vector<MeshRenderer*> rs;
    n->GetComponentsInChildren(rs, true);
    solid.insert(solid.end(), rs.begin(), rs.end());
  }
  const auto& registers = world.FindComponent<RegisterManager>()->registers;
  ASSERT_EQ(registers.size(), 3u);
  for (const Register* reg : registers) {
    SCOPED_TRACE(reg->GetNode().Name());
    ASSERT_TRUE(reg->GetNode().ActiveInHierarchy());
    // The counter and the monitor; the buttons themselves are what is looked at.
    std::vector<MeshRenderer*> own;
    reg->GetNode().GetComponentsInChildren(own, true);
    std::vector<const MeshRenderer*> blockers = solid;
    for (const MeshRenderer* r : own) {
      bool onButton = false;
      for (const auto* button : reg->buttons) onButton = onButton || r->GetNode().IsChildOf(button->GetNode());
      if (!onButton) blockers.push_back(r);
    }
    const glm::vec3 eye = reg->standPoint->Position() + ShopLayout::Player::kFollowOffset;
    std::vector<std::pair<std::string, glm::vec3>> targets;
    for (const auto* button : reg->buttons) {
      const Node* cap = button->GetNode().Find("Cap");
      ASSERT_NE(cap, nullptr);
      targets.emplace_back(button->GetNode().Name(), cap->Position() + glm::vec3(0, 0.04f, 0));
    }
    // The pile's lowest pieces, at each of its corners.
    for (const Node* point : reg->myMoneyPool->itemPoints) targets.emplace_back("pile", point->Position() + glm::vec3(0, 0.05f, 0));
    for (const auto& [what, at] : targets) {
      for (const MeshRenderer* r : blockers) {
        EXPECT_FALSE(Crosses(eye, at, Bounds(*r))) << r->GetNode().Name() << " hides " << what;
      }
    }
  }
}

}  // namespace
}  // namespace cs
