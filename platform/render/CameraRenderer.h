// CameraRenderer: renders one camera's frame: the passes the features enqueued, sorted by event,
// around the renderer's own stages.
//
// Order of a frame, each step one command list executed on the context:
//   "Clear"                   clears the camera target to the camera's background colour
//   passes with event ≤ 250   (BeforeRendering … BeforeRenderingOpaques)
//   "DrawOpaqueObjects"       opaque renderers of the camera's culling mask
//   passes with event ≤ 350   (AfterRenderingOpaques, BeforeRenderingSkybox)
//   "DrawSkybox"
//   passes with event ≤ 450
//   "DrawTransparentObjects"
//   passes with event ≤ 550   (… BeforeRenderingPostProcessing)
//   "PostProcessing"          only when the camera has post-processing enabled
//   the remaining passes      (AfterRenderingPostProcessing, AfterRendering)
// So a pass enqueued at an event runs before the stage that event names ("before") and after the
// stage before it. Passes of equal event run in the order they were enqueued.
//
// The queue is cleared by Begin (the pipeline calls it for every camera); sorting and running
// allocate nothing.
#pragma once
#include <string_view>
#include <vector>

#include "platform/render/RenderTargetId.h"

namespace cs {

class RenderContext;
class RenderPass;
struct CameraData;

class CameraRenderer {
 public:
  static constexpr std::string_view kClear = "Clear";
  static constexpr std::string_view kDrawOpaqueObjects = "DrawOpaqueObjects";
  static constexpr std::string_view kDrawSkybox = "DrawSkybox";
  static constexpr std::string_view kDrawTransparentObjects = "DrawTransparentObjects";
  static constexpr std::string_view kPostProcessing = "PostProcessing";

  CameraRenderer();

  void EnqueuePass(RenderPass& pass);
  RenderTargetId CameraColorTarget() const { return RenderTargetId::CameraColor(); }
  RenderTargetId CameraDepthTarget() const { return RenderTargetId::CameraDepth(); }
  /// The enqueued passes (in the order they run once Execute has sorted them).
  const std::vector<RenderPass*>& Queue() const { return _queue; }

  /// Starts a camera: empties the queue.
  void Begin() { _queue.clear(); }
  void Execute(RenderContext& context, const CameraData& cameraData);

 private:
  std::vector<RenderPass*> _queue;
};

}  // namespace cs
