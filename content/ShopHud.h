// ShopHud: the shop scene's user interface — the screen-overlay HUD with its in-game view, and the
// world-space labels and gauges that float over the scene.
//
// The HUD (a 1280 x 720 reference layout, scaled to the window): the money counter at the top
// (a shop control, hidden during station games), and for station games the back button at the
// bottom left with a hint of what to do (both shown only in game; Escape presses the back button
// while it is shown), and the stock-full notice of the unpacking station (hidden until the station
// shows it; it pops and hides itself).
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

  /// Builds the HUD under `parent`; `money` is shown in the counter.
  static ShopHud Build(World& world, Node& parent, LevelValue& money);
  /// A camera-facing count tag at local `at` over `parent`.
  static Text& CountLabel(World& world, Node& parent, glm::vec3 at);
  /// A camera-facing worker gauge at local `at` over `parent`.
  static PlayerUIManager& WorkerGauge(World& world, Node& parent, glm::vec3 at);
};

}  // namespace cs
