// ShopPlay: what the end-to-end fixtures do to a running shop, as a player would: step its world
// with the manual clock, find where things are on the screen, walk by dragging the pointer and
// tap. A fixture owns its set-up (its store, its session options) and calls Bind once the session
// is built in `world`.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "characters/Player.h"
#include "core/UIView.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/PointerSteering.h"

namespace cs::test {

class ShopPlay {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// Picks up the input system and the player of the session just built in `world`.
  void Bind() {
    input = world.GetSystem<Input>();
    player = world.FindComponent<Player>();
  }

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
  /// Steps until `done` holds, at most `limit` game seconds; false on time-out.
  template <class Fn>
  bool StepUntil(Fn done, float limit) {
    const double end = world.Time() + limit;
    while (!done()) {
      if (world.Time() > end) return false;
      Step();
    }
    return true;
  }

  Camera& MainCamera() const { return *Camera::Main(world); }
  glm::vec2 ScreenOf(const glm::vec3& p) const { return glm::vec2(MainCamera().WorldToScreenPoint(p)); }
  static float Flat(const glm::vec3& a, const glm::vec3& b) { return FlatDistance(a, b); }

  /// Holds the pointer down and steers the player through `waypoints`, releasing at the last.
  bool Drag(const std::vector<glm::vec3>& waypoints, float tolerance = 0.25f) {
    return DragPlayerThrough(world, *input, *player, waypoints, tolerance, [this] { Step(); });
  }
  void Tap(glm::vec2 at) {
    input->QueuePointerDown(at);
    Step();
    input->QueuePointerUp(at);
    Step();
  }
  void Tap(const Node& ui) { Tap(ui.GetComponent<RectTransform>()->CanvasRect().Center()); }
  /// The centre of the station games' back button on the screen.
  glm::vec2 BackButtonOnScreen() const {
    return world.FindComponent<UIView>()->backButton->GetNode().GetComponent<RectTransform>()->CanvasRect().Center();
  }

  World world;
  Input* input = nullptr;
  Player* player = nullptr;
};

}  // namespace cs::test
