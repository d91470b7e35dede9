// RenderPipeline: the world's render pipeline model: its renderer features, the volumes that feed
// the volume stack, and the frame loop over the cameras. The GL backend calls Render once per
// displayed frame with its own RenderContext; tests call it with a RecordingRenderContext.
//
// Render(world, context): for each live camera in increasing `depth` (equal depths in enabling
// order): build the CameraData, resolve the volume stack for the camera's position, let every
// active feature enqueue passes, run the camera's frame (CameraRenderer.h) between BeginCamera and
// EndCamera. Then one list "DrawScreenOverlayUI" for the screen-overlay canvases, and Submit.
//
// Features are owned by the pipeline; Create runs when one is added. Volumes register themselves
// when enabled (a one-time scan picks up ones enabled before the pipeline existed). A frame
// allocates nothing once the pools and lists have grown.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/CameraData.h"
#include "platform/render/CameraRenderer.h"
#include "platform/render/RendererFeature.h"
#include "platform/render/VolumeStack.h"
#include "platform/scene/EnabledRegistry.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class Camera;
class RenderContext;
class Volume;

class RenderPipeline final : public WorldSystem {
 public:
  static constexpr std::string_view kDrawScreenOverlayUI = "DrawScreenOverlayUI";

  RenderPipeline();

  /// Scale of the cameras' colour targets relative to their pixel size.
  float renderScale = 1.0f;

  template <class T, class... Args>
  T& AddFeature(Args&&... args) {
    auto feature = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *feature;
    _features.push_back(std::move(feature));
    ref.Create();
    return ref;
  }
  std::size_t FeatureCount() const { return _features.size(); }
  RendererFeature& Feature(std::size_t i) const { return *_features[i]; }

  VolumeStack& Stack() { return _stack; }
  CameraRenderer& Renderer() { return _renderer; }
  CameraData MakeCameraData(Camera& camera);

  void Render(const World& world, RenderContext& context);
  /// One camera's frame only (no overlay UI, no Submit).
  void RenderCamera(Camera& camera, RenderContext& context);

  /// The live volumes, in the order they were enabled.
  const std::vector<Volume*>& Volumes(const World& world);
  void AddVolume(Volume& volume);
  void RemoveVolume(Volume& volume);

 private:
  std::vector<std::unique_ptr<RendererFeature>> _features;
  EnabledRegistry<Volume> _volumes{8};
  std::vector<Camera*> _cameras;
  VolumeStack _stack;
  CameraRenderer _renderer;
};

}  // namespace cs
