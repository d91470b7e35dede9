// ColorCheckControl: the desktop game's switch for the colour check.
//
// Install(world, mode) sets the check up once per world: the ColorCheckToolsRenderFeature on the
// world's RenderPipeline (added when the world has none), and a node "Colour check" that survives
// scene loads with a global Volume (priority kPriority, above any scene volume) whose profile
// overrides ColorCheckTools' mode with `mode`, plus this control. In play the key C steps the mode
// 0 → 1 → 2 → 3 → 4 → 0 (off, the three colour-vision checks, grey); each change is logged, and
// while a mode is on a sign at the top right of the screen names it ("Colour check: A
// (protanopia)"), drawn after the check so it keeps its own colours.
// Install before the first frame and after the render context has registered its shaders, so the
// pass finds "Hidden/ColorCheckTools".
#pragma once
#include <memory>

#include "platform/render/VolumeProfile.h"
#include "platform/scene/Component.h"

namespace cs {

class Input;
class Node;
class Text;
class World;

class ColorCheckControl final : public Component {
 public:
  static constexpr int kModes = 5;
  static constexpr float kPriority = 1000.0f;

  static ColorCheckControl& Install(World& world, int mode);

  int Mode() const;
  /// The sign's text ("Colour check: …"), shown while the mode is above 0.
  const Text* Sign() const { return _sign; }
  /// Clamped to 0..4 like the setting itself.
  void SetMode(int mode);

  void Update() override;

 private:
  std::shared_ptr<VolumeProfile> _profile;
  Text* _sign = nullptr;
  Node* _signPanel = nullptr;
  Input* _input = nullptr;
};

}  // namespace cs
