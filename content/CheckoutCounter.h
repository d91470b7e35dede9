// CheckoutCounter: the counter a register stands on, dressed as a checkout — a plinth, the body
// in the shop's green with a light band along its front, the worktop, the belt that carries the goods
// from the shopper's end (west) towards the cashier (east), the scanner plate by the cashier, and
// the monitor's bezel and foot. In the register's own frame: the worker stands east of it, the
// shopper west, the answer buttons along the worktop's south edge (towards the camera), the
// monitor at its north-east corner. Nothing here rises in front of the buttons or reaches east
// towards the money pile.
#pragma once
#include <glm/glm.hpp>

namespace cs {

class MeshRenderer;
class Node;
class World;

class CheckoutCounter {
 public:
  static constexpr float kWidth = 2.4f, kDepth = 1.6f, kHeight = 0.9f;
  /// Where the worktop's surface is; goods laid on the counter rest here.
  static constexpr float kWorktop = kHeight + 0.04f;

  /// Builds the counter under the register's node; returns the body (the caller gives it the
  /// navigation obstacle). `monitor` is where the monitor's screen stands (its centre), whose
  /// bezel and foot are added around it.
  static MeshRenderer& Build(World& world, Node& reg, glm::vec3 monitor);
};

}  // namespace cs
