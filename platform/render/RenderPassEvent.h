// RenderPassEvent: when in a camera's frame a render pass runs. Passes run in increasing value;
// the renderer's own stages sit at the "Before…" values and run after the passes of that same
// value (see CameraRenderer.h), so a pass at BeforeRenderingPostProcessing (550) sees the finished
// scene before post-processing touches it.
#pragma once

namespace cs {

enum class RenderPassEvent : int {
  BeforeRendering = 0,
  BeforeRenderingShadows = 50,
  AfterRenderingShadows = 100,
  BeforeRenderingPrePasses = 150,
  AfterRenderingPrePasses = 200,
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  BeforeRenderingSkybox = 350,
  AfterRenderingSkybox = 400,
  BeforeRenderingTransparents = 450,
  AfterRenderingTransparents = 500,
  BeforeRenderingPostProcessing = 550,
  AfterRenderingPostProcessing = 600,
  AfterRendering = 1000,
};

}  // namespace cs
