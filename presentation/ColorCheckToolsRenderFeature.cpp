/*
 * Owns the single colour-check pass and enqueues it for each camera, once Create has made it.
 */
#include "presentation/ColorCheckToolsRenderFeature.h"

#include "platform/render/CameraRenderer.h"

namespace cs {

void ColorCheckToolsRenderFeature::Create() {
  _colorCheckToolsPass = std::make_unique<ColorCheckToolsPass>(RenderPassEvent::BeforeRenderingPostProcessing);
}

void ColorCheckToolsRenderFeature::AddRenderPasses(CameraRenderer& renderer, const CameraData&) {
  if (!_colorCheckToolsPass) return;
  // Set before each enqueue, since the target belongs to the renderer passed in.
  _colorCheckToolsPass->Setup(renderer.CameraColorTarget());
  renderer.EnqueuePass(*_colorCheckToolsPass);
}

}  // namespace cs
