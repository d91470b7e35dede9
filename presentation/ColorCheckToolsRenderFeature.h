// ColorCheckToolsRenderFeature: the renderer feature that schedules the colour check.
//
// Create makes the pass at BeforeRenderingPostProcessing (550), so it sees the finished scene
// before any post-processing. AddRenderPasses hands it the renderer's camera colour target and
// enqueues it, every frame for every camera; the pass itself decides whether there is anything
// to do (ColorCheckToolsPass.h).
#pragma once
#include <memory>

#include "platform/render/RendererFeature.h"
#include "presentation/ColorCheckToolsPass.h"

namespace cs {

class ColorCheckToolsRenderFeature final : public RendererFeature {
 public:
  void Create() override;
  void AddRenderPasses(CameraRenderer& renderer, const CameraData& cameraData) override;

  ColorCheckToolsPass* Pass() const { return _colorCheckToolsPass.get(); }

 private:
  std::unique_ptr<ColorCheckToolsPass> _colorCheckToolsPass;
};

}  // namespace cs
