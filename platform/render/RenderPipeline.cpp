#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Volume.h"
#include "platform/scene/World.h"

namespace cs {

RenderPipeline::RenderPipeline() {
  _volumes.reserve(8);
  _cameras.reserve(4);
}

void RenderPipeline::EnsureScanned(const World& world) {
  if (_scanned) return;
  _scanned = true;
  // Volumes found now were enabled before any that registered since: they go first.
  std::vector<Volume*> found;
  world.FindComponents<Volume>(found);
  std::erase_if(found, [this](Volume* v) {
    return !v->IsActiveAndEnabled() || std::find(_volumes.begin(), _volumes.end(), v) != _volumes.end();
  });
  _volumes.insert(_volumes.begin(), found.begin(), found.end());
}

const std::vector<Volume*>& RenderPipeline::Volumes(const World& world) {
  EnsureScanned(world);
  return _volumes;
}

void RenderPipeline::AddVolume(Volume& volume) {
  if (std::find(_volumes.begin(), _volumes.end(), &volume) == _volumes.end()) _volumes.push_back(&volume);
}

void RenderPipeline::RemoveVolume(Volume& volume) {
  const auto it = std::find(_volumes.begin(), _volumes.end(), &volume);
  if (it != _volumes.end()) _volumes.erase(it);
}

CameraData RenderPipeline::MakeCameraData(Camera& camera) {
  CameraData data;
  data.camera = &camera;
  data.pixelSize = camera.PixelSize();
  data.renderScale = renderScale > 0.0f ? renderScale : 1.0f;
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
