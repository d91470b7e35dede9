/*
 * Lists the light with its world's GraphicsScene on enable and unlists it on disable; a world
 * without that system is skipped.
 */
#include "platform/graphics/DirectionalLight.h"

#include "platform/graphics/GraphicsScene.h"
#include "platform/scene/World.h"

namespace cs {

glm::vec3 DirectionalLight::Direction() const { return glm::normalize(GetNode().Forward()); }

void DirectionalLight::OnEnable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Add(*this);
}

void DirectionalLight::OnDisable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Remove(*this);
}

}  // namespace cs
