// Volume: a scene component that applies a VolumeProfile to the cameras it covers.
//
// A global volume covers every camera with `weight` (0..1). A local volume covers a box of
// half-size `extents` around its node (in the node's axes and scale) fully, and fades out
// linearly over `blendDistance` metres outside it. Volumes of higher `priority` are blended in
// later, so their overrides win; equal priorities blend in the order the volumes were enabled.
// A volume counts while it is enabled on an active node and has a profile.
//
// Volumes register with the world's RenderPipeline when enabled (a one-time scan picks up ones
// enabled before the pipeline was added).
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/VolumeProfile.h"
#include "platform/scene/Component.h"

namespace cs {

class World;

class Volume final : public Component {
 public:
  bool isGlobal = true;
  float weight = 1.0f;
  float priority = 0.0f;
  float blendDistance = 0.0f;
  glm::vec3 extents{0.5f};
  std::shared_ptr<VolumeProfile> profile;

  /// The weight this volume has for a camera at `position` (world), in [0, 1].
  float WeightAt(const glm::vec3& position) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cs
