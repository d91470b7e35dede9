// The stack a character carries, as the shop scene builds the player and the staff: it rests on
// the forearms of the carry pose, and from the follow camera's side of a character walking away
// from it the head (with whatever is on it) never hides even its lowest piece, and the labels
// floating over the character (the worker gauge, the player's "n/max" tag) never cover the full
// stack or each other, whichever way the character faces and whatever the window's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "content/ShopLayout.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/context/ProcessContext.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/RectTransform.h"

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

/// A screen rectangle: what a set of world points covers on the screen.
struct ScreenBox {
  glm::vec2 low{1e9f};
  glm::vec2 high{-1e9f};
  void Add(const Camera& camera, const glm::vec3& world) {
    const glm::vec2 at(camera.WorldToScreenPoint(world));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  bool Overlaps(const ScreenBox& o) const {
    return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
  }
};

/// The screen rectangle of a world-space canvas's own rect (the canvas faces the camera), as
/// it shows at its local place under `on`.
ScreenBox CanvasOnScreen(const Camera& camera, const Node& canvas, const Node& on) {
  const glm::vec2 half = canvas.GetComponent<RectTransform>()->sizeDelta * 0.5f * 0.01f;
  const glm::vec3 centre = on.TransformPoint(canvas.LocalPosition());
  const glm::quat facing = camera.GetNode().Rotation();
  ScreenBox box;
  for (const glm::vec2 f : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    box.Add(camera, centre + facing * glm::vec3(f * half, 0.0f));
  }
  return box;
}

TEST_F(CarriedStack, TheLabelsOverTheCharacterCoverNeitherTheFullStackNorEachOther) {
  auto* player = world.FindComponent<Player>();
  ASSERT_NE(player, nullptr);
  Node& n = player->GetNode();
  Node* tag = n.Find("CountLabel");
  ASSERT_TRUE(tag != nullptr && player->gaugeUIManager != nullptr);
  const Node& gauge = player->gaugeUIManager->GetNode();
  // The staff carry the same stack on the same figure, with a gauge and no tag: theirs is
  // checked as if on the player (the camera follows the player).
  const Node* staffGauge = nullptr;
  for (Worker* w : workers) {
    ASSERT_NE(w->gaugeUIManager, nullptr);
    if (w != player) staffGauge = &w->gaugeUIManager->GetNode();
  }
  ASSERT_NE(staffGauge, nullptr);
  const int pieces = player->myBox->maxItemCount.Value();
  const float height = static_cast<float>(pieces) * player->myBox->itemHeight;
  const Node& foot = player->myBox->GetNode();
  n.GetComponent<Animator>()->SetBool("Carry", true);

  struct Case {
    const char* name;
    glm::ivec2 screen;
  };
  for (const Case screen : {Case{"wide", {1280, 720}}, Case{"phone", {720, 1280}}}) {
    world.GetSystem<Input>()->SetScreenSize(screen.screen);
    for (const float facing : {0.0f, 90.0f, 180.0f, 270.0f}) {
      SCOPED_TRACE(std::string(screen.name) + " facing " + std::to_string(static_cast<int>(facing)));
      // In the back yard by the stock, standing still while the camera settles.
      player->WarpNav(ShopLayout::Player::kStart);
      world.StepFrames(2, kFrame);
      n.SetRotation(glm::angleAxis(glm::radians(facing), glm::vec3(0, 1, 0)));
      world.StepFrames(120, kFrame);
      const Camera* camera = Camera::Main(world);
      ASSERT_NE(camera, nullptr);

      // The full stack, as a column a piece wide on the hands.
      ScreenBox stack;
      for (const float x : {-0.2f, 0.2f})
        for (const float y : {0.0f, height})
          for (const float z : {-0.2f, 0.2f}) stack.Add(*camera, foot.TransformPoint({x, y, z}));
      const ScreenBox gaugeBox = CanvasOnScreen(*camera, gauge, n);
      const ScreenBox tagBox = CanvasOnScreen(*camera, *tag, n);
      EXPECT_FALSE(gaugeBox.Overlaps(stack)) << "the gauge covers the stack";
      EXPECT_FALSE(CanvasOnScreen(*camera, *staffGauge, n).Overlaps(stack)) << "a staff gauge covers the stack";
      EXPECT_FALSE(tagBox.Overlaps(stack)) << "the tag covers the stack";
      EXPECT_FALSE(tagBox.Overlaps(gaugeBox)) << "the tag covers the gauge";
      for (const ScreenBox* b : {&gaugeBox, &tagBox}) {
        EXPECT_TRUE(b->low.x >= 0 && b->low.y >= 0 && b->high.x <= screen.screen.x && b->high.y <= screen.screen.y)
            << "a label runs off the screen";
      }
    }
  }
}

}  // namespace
}  // namespace cs
