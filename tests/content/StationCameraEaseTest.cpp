// The shop's camera switches at the unpacking station ease rather than cut: onto the stand view
// when the player is taken in, onto the close-up when a box is picked, and back to the follow view
// when the player leaves. Driven frame by frame with the manual clock, as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "content/ShopLayout.h"
#include "content/Templates.h"
#include "core/UIView.h"
#include "goods/ItemBox.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "stations/Unpacking.h"
#include "support/PointerSteering.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// What the main camera did through one switch, from the frame the blend began to its end.
struct Switch {
  float seconds = 0.0f;
  float distance = 0.0f;     ///< from the first pose to the last, metres
  float largestStep = 0.0f;  ///< the largest move in one frame, metres
  float turn = 0.0f;         ///< from the first rotation to the last, degrees
  float largestTurn = 0.0f;  ///< the largest turn in one frame, degrees
};

float Degrees(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class StationCameraEase : public ::testing::Test {
 protected:
  StationCameraEase() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    input = world.GetSystem<Input>();
    cameras = world.GetSystem<CameraSystem>();
    player = world.FindComponent<Player>();
    station = world.FindComponent<Unpacking>();
    world.StepFrames(2, kFrame);
  }
  ~StationCameraEase() override {
    world.Clear();
    ProcessContext::Reset();
  }

  Node& Eye() const { return Camera::Main(world)->GetNode(); }

  /// Steps until the camera has blended to a new view and arrived (at most `limit` seconds).
  Switch Watch(float limit) {
    Switch s;
    const double end = world.Time() + limit;
    glm::vec3 lastPosition = Eye().Position();
    glm::quat lastRotation = Eye().Rotation();
    glm::vec3 firstPosition = lastPosition;
    glm::quat firstRotation = lastRotation;
    bool began = false;
    while (world.Time() < end) {
      world.Step(kFrame);
      const glm::vec3 p = Eye().Position();
      const glm::quat q = Eye().Rotation();
      if (cameras->IsBlending() || began) {
        if (!began) {
          began = true;
          firstPosition = lastPosition;
          firstRotation = lastRotation;
        }
        s.seconds += kFrame;
        s.largestStep = std::max(s.largestStep, glm::length(p - lastPosition));
        s.largestTurn = std::max(s.largestTurn, Degrees(q, lastRotation));
        if (!cameras->IsBlending()) break;
      }
      lastPosition = p;
      lastRotation = q;
    }
    s.distance = glm::length(lastPosition - firstPosition);
    s.turn = Degrees(lastRotation, firstRotation);
    return s;
  }

  static void ExpectEased(const Switch& s, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_GT(s.seconds, 0.3f) << "a cut, or too quick to follow";
    EXPECT_LT(s.seconds, 0.6f) << "a slow ease holds up the game";
    EXPECT_GT(s.distance + s.turn, 0.5f) << "the view did not change";
    // An ease in and out of n frames moves at most about pi / 2n of the way in one frame.
    EXPECT_LE(s.largestStep, 0.12f * s.distance + 1e-3f) << "a jump of " << s.largestStep << " m of " << s.distance;
    EXPECT_LE(s.largestTurn, 0.12f * s.turn + 0.05f) << "a jump of " << s.largestTurn << " degrees of " << s.turn;
  }

  void Tap(glm::vec2 at) {
    input->QueuePointerDown(at);
    world.Step(kFrame);
    input->QueuePointerUp(at);
  }

  World world;
  Input* input = nullptr;
  CameraSystem* cameras = nullptr;
  Player* player = nullptr;
  Unpacking* station = nullptr;
};

TEST_F(StationCameraEase, EnteringPickingABoxAndLeavingEachEaseTheView) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(station, nullptr);
  ASSERT_TRUE(test::DragPlayerThrough(world, *input, *player, {ShopLayout::Station::kPosition}, 0.25f,
                                      [&] { world.Step(kFrame); }));

  // The invite second, then the stand view.
  const Switch enter = Watch(3.0f);
  EXPECT_EQ(cameras->LiveCamera(world), station->vCam->GetComponent<VirtualCamera>());
  ExpectEased(enter, "onto the stand view");

  // The truck's first box in queue A, tapped: the close-up.
  const double until = world.Time() + 20.0;
  while ((station->selfBoxA->MyItemCount() == 0 || station->selfBoxA->CurrentDoJump().IsActive()) &&
         world.Time() < until) {
    world.Step(kFrame);
  }
  ASSERT_GT(station->selfBoxA->MyItemCount(), 0);
  world.StepFrames(40, kFrame);  // the box's own landing jump
  const Node& box = station->selfBoxA->MyItems().back()->GetNode();
  Tap(glm::vec2(Camera::Main(world)->WorldToScreenPoint(box.Position() + glm::vec3(0, Templates::kBoxHeight * 0.5f, 0))));
  const Switch closeUp = Watch(3.0f);
  EXPECT_EQ(cameras->LiveCamera(world), station->exVCam->GetComponent<VirtualCamera>());
  ExpectEased(closeUp, "onto the close-up");

  // The back button: the follow view again, eased from the close-up.
  const UIView* view = world.FindComponent<UIView>();
  ASSERT_NE(view, nullptr);
  view->backButton->Click();
  const Switch leave = Watch(3.0f);
  EXPECT_NE(cameras->LiveCamera(world), station->exVCam->GetComponent<VirtualCamera>());
  EXPECT_NE(cameras->LiveCamera(world), station->vCam->GetComponent<VirtualCamera>());
  ExpectEased(leave, "back to the follow view");
}

}  // namespace
}  // namespace cs
