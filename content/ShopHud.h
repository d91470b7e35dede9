// ShopHud: the shop scene's user interface — the screen-overlay HUD with its in-game view, and the
// world-space labels and gauges that float over the scene.
//
// The HUD (laid out on the 1080 x 1920 upright-phone canvas, so nothing is cut in portrait): the
// money counter at the top left (a shop control, hidden during station games), and for station
// games the back button at the bottom left (Escape presses it while it is shown), a two-line hint
// of what to do at the top and, in the unpacking station's game, the stock box's count at the
// bottom right, and the unpacking station's notices "Stock box full!" and "Too early" (hidden until
// the station shows them; they pop and hide themselves). The hint says what the station being
// played asks for (HintAt).
// A line at the top under the money (TutorialHint's) says what the tutorial asks; hidden until
// the tutorial shows it.
// World-space parts stay parallel to the screen (BillBoard): CountLabel is a "held / capacity" tag
// over a container (BoxStateUI: the held number red while the container is empty),
// WorkerGauge the fill gauge with an icon above a worker's head.
#pragma once
#include <glm/glm.hpp>

namespace cs {

class BoxStateUI;
class Button;
class ItemBox;
class Node;
class PlayerStand;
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
  /// The stock box's "held / capacity", shown during station games (its box set by the scene).
  BoxStateUI* stockCount = nullptr;
  /// Its panel.
  Node* stockPanel = nullptr;
  /// The tutorial's line and its text.
  Node* hint = nullptr;
  Text* hintText = nullptr;
  /// The two lines of the station games' hint at the top.
  Text* stationHint[2] = {nullptr, nullptr};

  /// Makes the station games' hint say `line1` and `line2` whenever the player is taken in at
  /// `stand` (each station game says what to do there), with the stock box's count shown in
  /// that game or not (it belongs to the unpacking station, not to the registers).
  void HintAt(PlayerStand& stand, const char* line1, const char* line2, bool showStock) const;

  /// Builds the HUD under `parent`; the counter shows the DataStore's money.
  static ShopHud Build(World& world, Node& parent);
  /// A "held / capacity" tag for `box`, parallel to the screen, at local `at` over `parent`; the
  /// numbers fill its left 150 units.
  static BoxStateUI& CountLabel(World& world, Node& parent, ItemBox& box, glm::vec3 at, glm::vec2 size = {150, 64});
  /// The tag (its world-space canvas node) a CountLabel's numbers belong to.
  static Node& LabelOf(BoxStateUI& count);
  /// The three texts of a count ("held", "/", "capacity") across `parent`'s rect.
  static BoxStateUI& CountTexts(World& world, Node& parent, int fontSize);
  /// A camera-facing worker gauge at local `at` over `parent`.
  static PlayerUIManager& WorkerGauge(World& world, Node& parent, glm::vec3 at);
};

}  // namespace cs
