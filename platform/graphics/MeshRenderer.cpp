/*
 * Lists the renderer in the world's GraphicsScene while it is enabled; a world without that system
 * is skipped.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/graphics/GraphicsScene.h"
#include "platform/scene/World.h"

namespace cs {

void MeshRenderer::OnEnable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Remove(*this);
}

}  // namespace cs
