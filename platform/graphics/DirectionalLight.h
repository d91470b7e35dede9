// DirectionalLight: the sun of the scene, its ambient light and the look of the blob shadows.
//
// The light shines along its node's forward axis (+Z of the node in world space), so a node turned
// to look down and forward makes a morning sun. Colours are sRGB; `intensity` scales the direct
// light only. The ambient light is hemispheric: surfaces facing up get `ambientSky`, facing down
// `ambientGround`, blended in between.
// Blob shadows are dark discs on a horizontal ground plane at `shadowGroundHeight` below every
// shadow-casting renderer; `shadowStrength` is the darkening right under a caster resting on the
// ground, fading to nothing at `shadowFadeHeight` above it.
// The most recently enabled light is the one drawn; with none the renderer uses these defaults.
#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class DirectionalLight final : public Component {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  glm::vec3 ambientSky{0.62f, 0.66f, 0.74f};
  glm::vec3 ambientGround{0.40f, 0.37f, 0.34f};
  float shadowStrength = 0.45f;
  float shadowGroundHeight = 0.0f;  ///< metres, world Y
  float shadowFadeHeight = 3.0f;    ///< metres above the ground

  /// The unit direction the light travels in world space.
  glm::vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GraphicsScene;
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  std::size_t _sceneIndex = kUnlisted;
};

}  // namespace cs
