// The stack a character carries, as the shop scene builds the player and the staff: it rests on
// the forearms of the carry pose, and from the follow camera's side of a character walking away
// from it the head (with whatever is on it) never hides even its lowest piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Worker.h"
#include "content/ShopLayout.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Half the height of a piece: the lowest one's middle is this far above the carried box's point.
constexpr float kPieceMiddle = 0.15f;

class CarriedStack : public ::testing::Test {
 protected:
  CarriedStack() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    world.StepFrames(2, kFrame);
    world.FindComponents(workers, true);
  }
  ~CarriedStack() override {
    world.Clear();
    ProcessContext::Reset();
  }

  World world;
  std::vector<Worker*> workers;
};

// How far the sight line from `from` to `to` passes outside a mesh, taken as the sphere of its
// largest extent (exact for the head's balls, generous for its small boxes).
float Clearance(const MeshRenderer& r, const glm::vec3& from, const glm::vec3& to) {
  const Node& n = r.GetNode();
  const glm::vec3 centre = n.TransformPoint(r.offset);
  const glm::vec3 extent = r.size * glm::abs(n.LossyScale());
  const float radius = 0.5f * std::max({extent.x, extent.y, extent.z});
  const glm::vec3 d = to - from;
  const float t = glm::clamp(glm::dot(centre - from, d) / glm::dot(d, d), 0.0f, 1.0f);
  return glm::length(centre - (from + t * d)) - radius;
}

TEST_F(CarriedStack, RestsOnTheForearmsAndShowsOverTheHeadFromBehind) {
  ASSERT_GE(workers.size(), 6u) << "the player and five staff";
  for (Worker* w : workers) {
    Node& n = w->GetNode();
    SCOPED_TRACE(n.Name());
    ASSERT_NE(w->myBox, nullptr);
    Node* head = n.Find("Model/Hips/Head");
    Node* hand = n.Find("Model/Hips/ArmR/End");
    auto* animator = n.GetComponent<Animator>();
    ASSERT_TRUE(head != nullptr && hand != nullptr && animator != nullptr);

    // Facing north, away from the follow camera, holding goods (staff not hired yet are shown).
    n.SetActive(true);
    n.SetPosition({0, 0, 0});
    n.SetRotation(glm::quat(1, 0, 0, 0));
    animator->SetBool("Carry", true);
    world.StepFrames(3, kFrame);

    const glm::vec3 foot = w->myBox->GetNode().Position();
    const glm::vec3 grip = hand->Position();
    EXPECT_NEAR(grip.y, foot.y, 0.15f) << "the hands are at the foot of the stack";
    EXPECT_NEAR(grip.z, foot.z, 0.3f) << "the hands reach the stack";

    const glm::vec3 lowest = foot + glm::vec3(0, kPieceMiddle, 0);
    const glm::vec3 eye = ShopLayout::Player::kFollowOffset;
    std::vector<MeshRenderer*> parts;
    head->GetComponentsInChildren(parts, true);
    ASSERT_FALSE(parts.empty());
    for (const MeshRenderer* part : parts) {
      EXPECT_GT(Clearance(*part, eye, lowest), 0.0f) << part->GetNode().Name() << " hides the lowest piece";
    }
  }
}

}  // namespace
}  // namespace cs
