// ShopWalls: what makes the shop's walls read as a building — the side walls raised above the
// yard's low walls with framed windows (sill, glass with its glint, a mullion), a panelled band
// with a rail and a skirting inside, posts at the corners; a plinth along the back yard's low
// walls; the front wall's plinth and trim outside; and the entrance as a door: its frame, the
// pockets the sliding panels run into, the panels' own frames and handles, a fascia with the
// shop's sign and a striped awning over it, and mats on both sides.
//
// Decoration only, like ShopDecor: nothing collides or carves the navigation mesh, and it stands
// on the walls' faces, where nobody walks. The low walls the camera looks over (the front wall
// and the wall to the back yard) stay low. The numbers are in ShopLayout::Decor and ::Front.
#pragma once

namespace cs {

class Node;
class World;

class ShopWalls {
 public:
  /// Dresses the walls under `root`; `entrance` is the shop front's door (its sliding panels are
  /// its children "PanelWest" and "PanelEast"), or nullptr.
  static void Build(World& world, Node& root, Node* entrance);
};

}  // namespace cs
