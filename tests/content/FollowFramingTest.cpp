// The follow camera as the shop scene sets it up, in a wide window and on an upright phone: the
// player reads at phone size in portrait, and at every register the answer buttons the player
// must tap lie on the screen and under no HUD button, with the HUD's hint saying what to do there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "content/LevelValues.h"
#include "core/UIView.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "support/PointerSteering.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Screen {
  const char* name;
  glm::ivec2 size;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FollowFraming : public ::testing::TestWithParam<Screen> {
 protected:
  FollowFraming() {
    ProcessContext::Reset();
    auto store = std::make_shared<MemorySettingsStore>();
    // Every register bought.
    store->SetInt(LevelValues::Key(LevelValues::Register2Active), 1);
    store->SetInt(LevelValues::Key(LevelValues::Register3Active), 1);
    Settings::Install(store);
    GameSession::Setup(world, {});
    world.GetSystem<Input>()->SetScreenSize(GetParam().size);
    player = world.FindComponent<Player>();
    world.FindComponents(registers);
    world.StepFrames(2, kFrame);
  }
  ~FollowFraming() override {
    world.Clear();
    ProcessContext::Reset();
  }

  /// Walks the player onto the register's stand point from a few metres north (the way in from
  /// the aisle) and plays until its game runs: the first frame the buttons take taps.
  bool Serve(Register& reg) {
    const UIView* view = world.FindComponent<UIView>();
    if (view != nullptr && view->IsInGame() && view->backButton != nullptr) {
      view->backButton->Click();  // leave the last register
      world.StepFrames(30, kFrame);
    }
    const glm::vec3 stand = reg.standPoint->Position();
    player->WarpNav(stand + glm::vec3(0, 0, 2.5f));
    world.StepFrames(2, kFrame);
    if (!test::DragPlayerThrough(world, *world.GetSystem<Input>(), *player, {stand}, 0.3f,
                                 [&] { world.Step(kFrame); })) {
      return false;
    }
    for (int i = 0; i < 300; ++i) {
      world.Step(kFrame);
      if (reg.ButtonsEnabled() && view != nullptr && view->IsInGame()) return true;
    }
    return false;
  }

  World world;
  Player* player = nullptr;
  std::vector<Register*> registers;
};

TEST_P(FollowFraming, EveryRegistersAnswerButtonsAreOnScreenAndUnderNoHudButton) {
  ASSERT_EQ(registers.size(), 3u);
  const Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  UISystem& ui = *world.GetSystem<UISystem>();
  const PhysicsWorld& physics = *world.GetSystem<PhysicsWorld>();
  const glm::vec2 size(GetParam().size);
  for (Register* reg : registers) {
    ASSERT_TRUE(reg->GetNode().ActiveInHierarchy()) << reg->GetNode().Name();
    ASSERT_TRUE(Serve(*reg)) << reg->GetNode().Name() << ": the player never got to work it";
    // The HUD is laid out and hit where it is drawn (else the checks below would pass vacuously).
    const Button* back = world.FindComponent<UIView>()->backButton;
    const Rect backRect = back->GetNode().GetComponent<RectTransform>()->CanvasRect();
    ASSERT_EQ(ui.ButtonAt(world, backRect.position + backRect.size * 0.5f), back);
    // The hint at the top says what a register asks for, not the unpacking station's words.
    const Node* hint = world.FindNode("StationHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveInHierarchy());
    EXPECT_EQ(hint->Child(0)->GetComponent<Text>()->text, "Press the number on the screen");
    const Node* stock = world.FindNode("StockCount");
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(stock->ActiveInHierarchy()) << "the stock box's count belongs to the unpacking station";
    for (std::size_t b = 0; b < reg->buttons.size(); ++b) {
      const MeshButton& button = *reg->buttons[b];
      const auto* box = dynamic_cast<const BoxCollider*>(button.myCollider);
      ASSERT_NE(box, nullptr);
      // The middle of the top face and points near its corners: anywhere a finger may land.
      const glm::vec3 half = box->size * 0.5f;
      for (const glm::vec2 f : {glm::vec2(0, 0), glm::vec2(-0.7f, -0.7f), glm::vec2(0.7f, -0.7f),
                                glm::vec2(-0.7f, 0.7f), glm::vec2(0.7f, 0.7f)}) {
        const glm::vec3 local = box->center + glm::vec3(f.x * half.x, half.y, f.y * half.z);
        const glm::vec2 at(camera->WorldToScreenPoint(box->GetNode().TransformPoint(local)));
        const std::string where = reg->GetNode().Name() + " button " + std::to_string(b + 1) + " at " +
                                  std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y));
        EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y) << where << " is off the screen";
        const Button* over = ui.ButtonAt(world, at);
        EXPECT_EQ(over, nullptr) << where << " is under the HUD's " << (over ? over->GetNode().Name() : "");
        RaycastHit hit;
        const std::uint32_t mask = Layers::MaskOf(button.myCollider->GetNode().Layer());
        EXPECT_TRUE(physics.Raycast(camera->ScreenPointToRay(at), MeshButton::TapDistance, mask, hit) &&
                    hit.collider == button.myCollider)
            << where << ": a tap there does not reach it";
      }
    }
  }
}

// The player reads at the same size against the screen's short side in every shape (an upright
// phone's width is what a thumb and an eye measure it by), and stands near the middle across.
TEST_P(FollowFraming, ThePlayerReadsAtTheSameSizeInEveryShape) {
  world.StepFrames(60, kFrame);
  const Camera* camera = Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  const glm::vec3 feet = player->GetNode().Position();
  const glm::vec3 low = camera->WorldToScreenPoint(feet);
  const float tall = camera->WorldToScreenPoint(feet + glm::vec3(0, 1.6f, 0)).y - low.y;
  const float shortSide = static_cast<float>(std::min(GetParam().size.x, GetParam().size.y));
  EXPECT_GT(tall / shortSide, 0.055f) << tall << " pixels";
  EXPECT_LT(tall / shortSide, 0.12f) << tall << " pixels";
  EXPECT_NEAR(low.x / static_cast<float>(GetParam().size.x), 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, FollowFraming,
                         ::testing::Values(Screen{"Wide1280x720", {1280, 720}}, Screen{"Phone1080x1920", {1080, 1920}},
                                           Screen{"Phone720x1280", {720, 1280}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
