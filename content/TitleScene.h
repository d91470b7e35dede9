// TitleScene: the first screen ("Title") — the game's name over a little still life of the shop's
// goods, and a Play button that changes to the shop scene behind a black fade (SceneLoader).
// Escape quits the game from here (Application::Quit). The background tune starts here and plays
// on into the shop (TitleMusic).
#pragma once
#include <string_view>

namespace cs {

class World;

class TitleScene {
 public:
  static constexpr std::string_view kName = "Title";
  static void Build(World& world);
};

}  // namespace cs
