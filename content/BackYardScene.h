// BackYardScene: the shop scene ("Shop") as it stands in the first playable slice — the back yard
// where goods arrive and the shop front with the first shelf — built so the later shop grows
// from it.
//
// Layout (metres; +X east/right on screen, +Z north/away from the camera, Y up):
//   road      z 12.5..15.5, north of the yard; the truck drives in from the east, stops at x = 0
//             in front of the unpacking station and leaves to the west (clip "Drive", 16 s a
//             round at truck level 0);
//   back yard z -2..11.8: the unpacking station at (0, 0, 7.5) with its table and tray to the
//             north, its three queues A, B, C on pallets at z 10.4, and the stock boxes A, B, C
//             at x -5.5 (A active, B and C placed but inactive until later purchases);
//   shop      z -14..-2, through a gap in a low wall: shelf A at (-4, 0, -7);
//   player    starts at (2.5, 0, 3.5), node tagged "Player", followed by a camera tilted 50°.
// The station's own cameras: the stand view (queues and tray, for choosing a box) and the close-up
// of the tray while a box is cut. The screen-overlay HUD holds the money, the in-game back button
// (Escape presses it) with the station hint, and the stock-full notice.
//
// Build(world) needs the world's systems (GameSession adds them) and the templates registered.
#pragma once
#include <glm/glm.hpp>
#include <string_view>

namespace cs {

class World;

class BackYardScene {
 public:
  static constexpr std::string_view kName = "Shop";

  static constexpr glm::vec3 kPlayerStart{2.5f, 0.0f, 3.5f};
  static constexpr glm::vec3 kStation{0.0f, 0.0f, 7.5f};
  static constexpr glm::vec3 kStockA{-5.5f, 0.0f, 7.5f};
  static constexpr glm::vec3 kStockB{-5.5f, 0.0f, 4.5f};
  static constexpr glm::vec3 kStockC{-5.5f, 0.0f, 1.5f};
  static constexpr glm::vec3 kShelfA{-4.0f, 0.0f, -7.0f};
  /// Where the player stands to work a stock box or the shelf (inside their areas, off their bodies).
  static constexpr glm::vec3 kStockAStand{-3.95f, 0.0f, 7.5f};
  static constexpr glm::vec3 kShelfAStand{-4.0f, 0.0f, -8.2f};
  /// The camera's offset from the player, and the point ahead of the player it looks at (50° down).
  static constexpr glm::vec3 kFollowOffset{0.0f, 14.0f, -9.3f};
  static constexpr glm::vec3 kFollowLook{0.0f, 0.0f, 2.5f};

  static void Build(World& world);
};

}  // namespace cs
