// ShopHud: the shop scene's user interface — the screen-overlay HUD with its in-game view, and the
// world-space labels and gauges that float over the scene.
//
// The HUD (laid out on the 1080 x 1920 upright-phone canvas, so nothing is cut in portrait): the
// money counter at the top left (a shop control, hidden during station games), and for station
// games the back button at the bottom left, a two-line hint of what to do at the top and the
// stock box's count at the bottom right (shown only in game; Escape presses the back button while
// it is shown), and the unpacking station's notices "Stock box full!" and "Too early" (hidden until
// the station shows them; they pop and hide themselves).
// World-space parts face the camera: CountLabel is a "n/capacity" tag over a container,
// WorkerGauge the fill gauge with an icon above a worker's head.
#pragma once
#include <glm/glm.hpp>

namespace cs {

class Button;
class LevelValue;
class Node;
class PlayerUIManager;
class Text;
class UIView;
class World;

class ShopHud {
 public:
  UIView* view = nullptr;
  Button* backButton = nullptr;
  Node* fullNotice = nullptr;
  Node* earlyNotice = nullptr;
  /// The stock box's "n/capacity", shown during station games.
  Text* stockCount = nullptr;

  /// Builds the HUD under `parent`; `money` is shown in the counter.
  static ShopHud Build(World& world, Node& parent, LevelValue& money);
  /// A camera-facing count tag at local `at` over `parent`.
  static Text& CountLabel(World& world, Node& parent, glm::vec3 at, glm::vec2 size = {150, 64});
  /// A camera-facing worker gauge at local `at` over `parent`.
  static PlayerUIManager& WorkerGauge(World& world, Node& parent, glm::vec3 at);
};

}  // namespace cs
