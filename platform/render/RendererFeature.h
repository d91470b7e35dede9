// RendererFeature: a plug-in of the render pipeline that adds passes to every camera's frame.
//
// Create runs once, when the feature is added to the pipeline (make the passes here).
// AddRenderPasses runs for every camera every frame while `isActive`; it enqueues the feature's
// passes on the renderer, typically after giving them the renderer's camera colour target.
#pragma once

namespace cs {

class CameraRenderer;
struct CameraData;

class RendererFeature {
 public:
  virtual ~RendererFeature() = default;

  bool isActive = true;

  virtual void Create() = 0;
  virtual void AddRenderPasses(CameraRenderer& renderer, const CameraData& cameraData) = 0;
};

}  // namespace cs
