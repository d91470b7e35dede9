// SpriteRegistry: sprites by name, so scene data and code can say "Coin" or "Banana".
//
// The process's registry (Current()) lives in the process context and starts with the built-in
// entries: Square, Circle, RoundedRect, Ring, Arrow, Check, Cross, Coin, Banana, Gauge, Exclamation,
// Box. Register adds or replaces an entry; images that hold the old handle keep the old sprite.
// Lookups take a string_view and allocate nothing.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace cs {

class SpriteRegistry {
 public:
  /// A registry holding the built-in sprites.
  SpriteRegistry();

  /// The registry of the current process context.
  static SpriteRegistry& Current();

  /// Adds or replaces the sprite under sprite.name and returns its handle.
  std::shared_ptr<const Sprite> Register(Sprite sprite);
  /// The sprite of that name, or nullptr.
  std::shared_ptr<const Sprite> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return _sprites.find(name) != _sprites.end(); }
  void GetNames(std::vector<std::string>& out) const;

 private:
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> _sprites;
};

}  // namespace cs
