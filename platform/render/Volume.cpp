/*
 * Computes how strongly a volume affects a point, and enters or removes the volume in its world's
 * pipeline, if there is one, as it is enabled or disabled.
 */
#include "platform/render/Volume.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderPipeline.h"
#include "platform/scene/World.h"

namespace cs {

float Volume::WeightAt(const glm::vec3& position) const {
  const float w = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
  if (isGlobal || w == 0.0f) return w;
  // Distance from the box in world units: measure in the node's frame, then scale the gap back.
  const Node& node = GetNode();
  const glm::vec3 local = node.InverseTransformPoint(position);
  // An axis inside the box adds no gap; local x 2 with extent 0.5 and scale 2 gives (2 - 0.5) * 2
  // = 3.
  const glm::vec3 gap = glm::max(glm::abs(local) - extents, glm::vec3(0.0f)) * glm::abs(node.LossyScale());
  const float distance = glm::length(gap);
  if (distance <= 0.0f) return w;
  if (blendDistance <= 0.0f || distance >= blendDistance) return 0.0f;
  // With w 0.8 and blendDistance 4, a distance of 3 gives 0.8 * 0.25 = 0.2.
  return w * (1.0f - distance / blendDistance);
}

void Volume::OnEnable() {
  if (RenderPipeline* pipeline = GetWorld().GetSystem<RenderPipeline>()) pipeline->AddVolume(*this);
}

void Volume::OnDisable() {
  if (RenderPipeline* pipeline = GetWorld().GetSystem<RenderPipeline>()) pipeline->RemoveVolume(*this);
}

}  // namespace cs
