/*
 * Runs the frame: Render sorts the live cameras and gives each to RenderCamera, which snapshots
 * the camera, resolves the volume stack at its position and lets features enqueue passes for the
 * renderer to execute. One stack and one renderer serve all cameras, so each camera must be
 * finished before the next begins.
 */
#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Volume.h"
#include "platform/scene/World.h"

namespace cs {

RenderPipeline::RenderPipeline() { _cameras.reserve(4); }

const std::vector<Volume*>& RenderPipeline::Volumes(const World& world) { return _volumes.Live(world); }

void RenderPipeline::AddVolume(Volume& volume) { _volumes.Add(volume); }

void RenderPipeline::RemoveVolume(Volume& volume) { _volumes.Remove(volume); }

CameraData RenderPipeline::MakeCameraData(Camera& camera) {
  CameraData data;
  data.camera = &camera;
  data.pixelSize = camera.PixelSize();
  // Zero, negative and NaN scales fail the comparison and fall back to 1.
  data.renderScale = renderScale > 0.0f ? renderScale : 1.0f;
  // Rounded, then kept at one pixel or more: 101 at scale 0.75 gives 76, while 1 at 0.25 rounds to
  // 0 and is raised to 1.
  data.scaledPixelSize = glm::max(glm::ivec2(glm::round(glm::vec2(data.pixelSize) * data.renderScale)), glm::ivec2(1));
  data.postProcessEnabled = camera.renderPostProcessing;
  data.cullingMask = camera.cullingMask;
  data.backgroundColor = camera.backgroundColor;
  data.position = camera.GetNode().Position();
  data.view = camera.ViewMatrix();
  data.projection = camera.ProjectionMatrix();
  data.cameraTargetDescriptor = {data.scaledPixelSize.x, data.scaledPixelSize.y, 24, FilterMode::Bilinear,
                                 RenderTextureFormat::Default};
  data.volumeStack = &_stack;
  return data;
}

void RenderPipeline::RenderCamera(Camera& camera, RenderContext& context) {
  const CameraData data = MakeCameraData(camera);
  // The data already points at the stack, so resolving it before AddRenderPasses is what lets
  // features and passes read this camera's settings.
  _stack.Update(Volumes(camera.GetWorld()), data.position);
  context.BeginCamera(data);
  _renderer.Begin();
  for (const auto& feature : _features) {
    if (feature->isActive) feature->AddRenderPasses(_renderer, data);
  }
  _renderer.Execute(context, data);
  context.EndCamera(data);
}

void RenderPipeline::Render(const World& world, RenderContext& context) {
  _cameras.clear();
  Camera::GetAllCameras(world, _cameras);
  // Stable insertion sort by depth: lower depths first, equal ones in enabling order.
  for (std::size_t i = 1; i < _cameras.size(); ++i) {
    Camera* c = _cameras[i];
    std::size_t j = i;
    // The strict comparison stops at an equal depth: depths 1, 0, 1 become 0, 1, 1 with the two 1s
    // in their old order.
    for (; j > 0 && _cameras[j - 1]->depth > c->depth; --j) _cameras[j] = _cameras[j - 1];
    _cameras[j] = c;
  }
  for (Camera* camera : _cameras) RenderCamera(*camera, context);

  CommandList& overlay = CommandListPool::Get(kDrawScreenOverlayUI);
  overlay.DrawScreenOverlayUI();
  context.ExecuteCommandList(overlay);
  CommandListPool::Release(overlay);
  context.Submit();
}

}  // namespace cs
