// TemplateRegistry: how the game makes a copy of a template (goods pieces, money pieces,
// cardboard boxes, shoppers).
//
// A template is known by its name, which is also the node name of every copy and the name of
// the object pool that keeps idle copies. The content registers one builder per template name;
// a builder makes a complete new built tree with World::NewNode (not spawned, no parent), adds
// its components and sets their fields, so that every reference between the tree's components
// points into that same tree. Build() names the root after the template and hands the tree back
// unspawned; whoever spawns it (the pool) runs Awake over the whole tree at once.
//
// The scene's "template" references (the truck's goods template, the money pile's piece) are
// components of one such tree that is built but never spawned: it stands in for the editor's
// prefab, and only its name is used to find the builder.
//
// The registry is process-wide state kept in the process context: a test starts with none.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace cs {

class Node;
class World;

class TemplateRegistry {
 public:
  using Builder = std::function<Node&(World&)>;

  /// Registers (or replaces) the builder of `name`.
  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  /// Builds a fresh, unspawned copy of the template `name` in `world`, its root named `name`.
  /// Throws std::out_of_range for a name nobody registered and std::logic_error when the
  /// builder hands back anything but a new built root of `world`.
  static Node& Build(std::string_view name, World& world);
};

}  // namespace cs
