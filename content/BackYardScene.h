// BackYardScene: the shop scene ("Shop") — the back yard where goods arrive and the shop front
// where they are sold (ShopFront builds the selling half: registers, piles, queue, entrance,
// shoppers) — built so the later shop grows from it.
//
// Layout (metres; +X east/right on screen, +Z north/away from the camera, Y up; the numbers are
// the tables of content/ShopLayout.h):
//   road      z 12.5..15.5, north of the yard; the truck drives in from the east, stops at x = 0
//             in front of the unpacking station and leaves to the west (clip "Drive", 16 s a
//             round at truck level 0);
//   back yard z -2..11.8: the unpacking station at (0, 0, 7.5) with its table and tray to the
//             north, its three queues A, B, C on pallets at z 10.4, and the stock boxes A, B, C
//             at x -5.5 (A active, B and C placed but inactive until later purchases);
//   shop      z -22..-2, through a gap in a low wall: shelf A at (-4, 0, -7), shelves B and C
//             south of it (inactive until bought), the registers and the entrance (ShopFront);
//   player    starts at (2.5, 0, 3.5), node tagged "Player", followed by a camera tilted 50°;
//   staff     three back staff by the yard's east wall, two front staff in the shop's
//             north-east corner (content/ShopStaff), hidden until hired.
// The station's own cameras: the stand view (queues and tray, for choosing a box) and the close-up
// of the tray while a box is cut (off until a box is on the tray), with the tape gauge low in it.
// The screen-overlay HUD (content/ShopHud) holds the money, the in-game back button (Escape
// presses it) with the station hint and the stock box's count, and the notices "Stock box full!"
// and "Too early". The player carries a "n/max" tag ("Full" when nothing more fits) over its head.
//
// Build(world) needs the world's systems (GameSession adds them) and the templates registered.
#pragma once
#include <string_view>

namespace cs {

class World;

class BackYardScene {
 public:
  static constexpr std::string_view kName = "Shop";

  struct Options {
    /// Hire every staff member at start (a developer's shortcut; it is saved like any hire).
    bool hireStaff = false;
  };

  static void Build(World& world);
  static void Build(World& world, const Options& options);
};

}  // namespace cs
