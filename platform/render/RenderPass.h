// RenderPass: one piece of work a renderer feature adds to a camera's frame (a full-screen effect,
// an extra draw). The renderer runs the enqueued passes in order of `renderPassEvent`, passes of one
// event in the order they were enqueued, interleaved with its own stages (CameraRenderer.h).
//
// Configure runs for every enqueued pass before the first one executes (allocate what the pass
// needs for this camera); Execute records command lists and hands them to the context. A pass is
// owned by its feature and may be enqueued again every frame.
#pragma once
#include "platform/render/RenderPassEvent.h"

namespace cs {

class RenderContext;
struct CameraData;

class RenderPass {
 public:
  explicit RenderPass(RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques) : renderPassEvent(event) {}
  virtual ~RenderPass() = default;

  RenderPassEvent renderPassEvent;

  virtual void Configure(const CameraData&) {}
  virtual void Execute(RenderContext& context, const CameraData& cameraData) = 0;
};

}  // namespace cs
