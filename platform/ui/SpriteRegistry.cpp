/*
 * Maps names to shared, immutable sprites. The constructor adds the built-in ones through the same
 * Register that callers use, so a later Register under a built-in name replaces it.
 */
#include "platform/ui/SpriteRegistry.h"

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
// Pixel size and thickness keep the defaults of Sprite.
Sprite Make(std::string name, Sprite::Shape shape, glm::vec4 color, float cornerRadius = 0.0f) {
  Sprite s;
  s.name = std::move(name);
  s.shape = shape;
  s.color = color;
  s.cornerRadius = cornerRadius;
  return s;
}
}  // namespace

SpriteRegistry::SpriteRegistry() {
  using Shape = Sprite::Shape;
  const glm::vec4 white(1.0f);
  // Plain shapes are white so an Image's colour tints them; the icons carry their own colours.
  Register(Make("Square", Shape::Square, white));
  Register(Make("Circle", Shape::Circle, white));
  Register(Make("RoundedRect", Shape::RoundedRect, white, 0.2f));
  Register(Make("Ring", Shape::Ring, white));
  Register(Make("Arrow", Shape::Arrow, white));
  Register(Make("Check", Shape::Check, {0.30f, 0.80f, 0.35f, 1.0f}));
  Register(Make("Cross", Shape::Cross, {0.90f, 0.25f, 0.25f, 1.0f}));
  Register(Make("Coin", Shape::Coin, {1.00f, 0.80f, 0.20f, 1.0f}));
  Register(Make("Banana", Shape::Banana, {1.00f, 0.88f, 0.30f, 1.0f}));
  Register(Make("Gauge", Shape::Gauge, white, 0.5f));
  Register(Make("Exclamation", Shape::Exclamation, {0.95f, 0.30f, 0.25f, 1.0f}));
  Register(Make("Box", Shape::Box, {0.78f, 0.58f, 0.38f, 1.0f}));
}

SpriteRegistry& SpriteRegistry::Current() { return ProcessContext::Current().Get<SpriteRegistry>(); }

std::shared_ptr<const Sprite> SpriteRegistry::Register(Sprite sprite) {
  // Copied before the move below, after which sprite.name can no longer serve as the key.
  std::string key = sprite.name;
  auto handle = std::make_shared<const Sprite>(std::move(sprite));
  // Replaces only the map's handle; the old sprite lives until its last holder lets go.
  _sprites.insert_or_assign(std::move(key), handle);
  return handle;
}

std::shared_ptr<const Sprite> SpriteRegistry::Find(std::string_view name) const {
  // std::less<> lets the map compare a string_view directly, without building a std::string.
  const auto it = _sprites.find(name);
  return it != _sprites.end() ? it->second : nullptr;
}

void SpriteRegistry::GetNames(std::vector<std::string>& out) const {
  // Appends in the map's sorted order without clearing out first, so a reused vector keeps its
  // earlier names.
  for (const auto& [name, sprite] : _sprites) out.push_back(name);
}

}  // namespace cs
