// ShopFront: the selling half of the shop scene — the registers with their money piles, the
// shared queue, the entrance with its automatic door, and the shoppers' spawning — built into the
// shop scene by BackYardScene, which also places shelves B and C at the positions named here.
//
// Layout (metres; +X east/right on screen, +Z north/away from the camera, Y up). The shop runs
// from the wall to the back yard (z = -2) south to the front wall (z = -22):
//   shelves   A (-4, -7), B (-4, -10.5), C (-4, -14), fronts facing south; B and C placed for
//             later purchase (inactive);
//   registers 1 (5, -7), 2 (5, -10.5), 3 (5, -14): a counter with the monitor, the tray and the
//             answer buttons 1, 2, 3 along its south edge (layer "RegisterButton", each with a
//             large number label), the worker's stand point 1.75 m east, the money pile 3.8 m east;
//             the shopper stands 2 m west and 1 m north of the register node, facing +x. Register 1
//             is open; 2 and 3 are placed for later purchase (inactive);
//   queue     the head at (-3, -18.2), the line along +x across the free south aisle (room for ten
//             before the east wall; later ones crowd at its end);
//   entrance  a 2.4 m doorway in the front wall at x = -8 with AutoDoor's sliding panels; the
//             spawn point (and exit) on the pavement outside at (-8, -25.5); new shoppers walk
//             first to (-8, -19.5).
// Walkways: 3 m between the shelves, 1.9 m between the counters, the aisle x -2.5 … 3 between
// shelves and registers, and the 3.8 m south aisle with the queue — everywhere two characters pass.
// The numbers are ShopLayout::Front (and ShopLayout::Shelves for B and C).
#pragma once
namespace cs {

class CustomerManager;
class LevelValues;
class Node;
class RegisterManager;
class World;

class ShopFront {
 public:
  RegisterManager* registerManager = nullptr;
  CustomerManager* customerManager = nullptr;

  /// Builds the front under `root` (a built tree); `values` hold the piles' saved values and the
  /// shopper level.
  static ShopFront Build(World& world, Node& root, const LevelValues& values);
};

}  // namespace cs
