// SceneParts: small builder helpers shared by the scene builders — a mesh on a new child node, a
// UI node with its rect, a label — so the builders read as a list of what stands where.
// Everything here makes built (unspawned) nodes, like World::NewNode.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs {

class Image;
class Node;
class World;

class SceneParts {
 public:
  /// A child node at `at` (local) drawing one mesh of `size` in `color`.
  static MeshRenderer& Mesh(World& world, Node& parent, std::string name, MeshKind kind, glm::vec3 at,
                            glm::vec3 size, glm::vec4 color, bool castShadow = false);
  /// A UI child with a rect anchored at `anchor` (0..1 of the parent), pivot `pivot`, offset and size.
  static RectTransform& Rect(World& world, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                             glm::vec2 offset, glm::vec2 size);
  /// An image filling a new UI child (see Rect); `sprite` empty: a plain rectangle.
  static Image& Panel(World& world, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                      glm::vec2 offset, glm::vec2 size, glm::vec4 color, const char* sprite = nullptr);
  /// A label filling a new UI child stretched over `parent`.
  static Text& Label(World& world, Node& parent, std::string name, std::string text, int fontSize, glm::vec4 color,
                     Text::Alignment alignment = Text::Alignment::MiddleCenter);
};

}  // namespace cs
