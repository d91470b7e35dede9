// StateDump: the JSON snapshot of a running shop that the headless runner writes (its format is
// docs/headless.md). Every subsystem writes its own part in one section; the shop's list of
// sections is content/ShopStateDump. A section sets its own top-level keys (null when what it
// describes is absent), adds its containers under "containers" and counts the goods pieces it
// holds, by kind, with AddGoods. Keys are written sorted, so the order of sections changes
// nothing but the order of entries in arrays a section appends to.
#pragma once
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace cs {

class World;

class StateDump {
 public:
  /// One subsystem's part of the snapshot.
  using Section = void (*)(const World& world, StateDump& dump);

  /// Runs `sections` in order into a new document that starts with empty "containers" and
  /// "goods" objects.
  static nlohmann::json Write(const World& world, std::span<const Section> sections);

  /// The whole document.
  nlohmann::json& Root() { return _root; }
  /// The "containers" object.
  nlohmann::json& Containers();
  /// Adds countsByKind[k] to goods["k"][place] for every kind k (a place added twice sums).
  void AddGoods(std::string_view place, std::span<const int> countsByKind);

 private:
  explicit StateDump(nlohmann::json& root) : _root(root) {}

  nlohmann::json& _root;
};

}  // namespace cs
