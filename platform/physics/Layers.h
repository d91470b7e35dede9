// Layers: the named physics layers and the matrix of which layers collide.
//
// A node's layer (Node::Layer(), an index 0..31) decides which colliders can touch its colliders
// and which ray casts see them. The table is process-wide state kept in the current
// ProcessContext, so a test that resets the context starts from the default table:
//   0 "Default", 1 "EventArea", 2 "TruckBox", 3 "Player", 4 "Worker", 5 "Customer", 6 "Item",
//   7 "UI"; every other index is unnamed. Every pair of layers collides until SetCollision says
//   otherwise; the game's content sets its own matrix at start-up.
// A layer index outside 0..31 belongs to no layer: its colliders touch nothing and no ray sees
// them. Masks are bit sets with bit i standing for layer i.
//
// Changing the matrix or a name bumps Revision(); the physics world notices at its next fixed
// step and re-sorts the pairs it keeps, so a change made mid-game takes effect within one step.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cs {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr std::uint32_t kEverything = 0xffffffffu;
  static constexpr std::uint32_t kNothing = 0u;

  /// The index of the named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of a layer; empty for an unnamed or out-of-range index.
  static const std::string& LayerToName(int layer);
  /// The mask of the named layers. An unknown name adds nothing and logs a warning once per name,
  /// since a typo would otherwise silently give a ray that hits nothing.
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  /// The mask with only this layer's bit; 0 for an out-of-range index.
  static std::uint32_t MaskOf(int layer);
  /// Names (or renames) a layer; an empty name makes it unnamed.
  static void SetName(int layer, std::string name);

  /// Whether colliders of layers a and b can touch (symmetric).
  static bool Collides(int a, int b);
  static void SetCollision(int a, int b, bool collide);
  /// The mask of the layers that `layer` collides with; 0 for an out-of-range index.
  static std::uint32_t CollisionMask(int layer);

  /// Changes whenever a name or the matrix changes (also when a fresh table is made).
  static std::uint32_t Revision();
  /// Back to the default names and an all-colliding matrix.
  static void Reset();
};

}  // namespace cs
