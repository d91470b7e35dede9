// SceneLoader: changes the scene behind a black fade.
//
// At creation the loader hides its node and keeps it across scene loads (its node is moved to the
// scene root when it has a parent, since only roots survive a load — so give the loader node its
// own screen-overlay Canvas, above the rest, with the full-screen fade image below it). Load() runs once per loader:
// it disables the component, shows the node and tweens `fadeImage`'s colour to opaque black over
// 1 s; then it loads `scene` by name (World::LoadScene, done at the end of that frame) and tweens
// the colour to transparent black over 1 s; then it destroys its node. A second Load() while the
// component is disabled does nothing. The tweens are linked to the loader's node, so destroying
// it early stops the fade; a fade image destroyed meanwhile is simply not painted.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace cs {

class SceneLoader final : public Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;

  std::string scene;
  Weak<Image> fadeImage;

  void Awake() override;
  void Load();

 private:
  void FadeTo(float alpha, std::function<void()> then);
};

}  // namespace cs
