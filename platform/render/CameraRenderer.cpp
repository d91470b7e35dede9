/*
 * Renders one camera by weaving the queued passes between fixed stages. Execute sorts the queue by
 * event, configures every pass, then moves a single cursor through the queue, running the passes
 * due before each stage. Stages record into a pooled command list, while passes get the context
 * directly. The queue is left filled afterwards, so Begin has to come before the next camera's
 * passes.
 */
#include "platform/render/CameraRenderer.h"

#include <limits>

#include "platform/render/CameraData.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPass.h"

namespace cs {

namespace {
int EventOf(const RenderPass* pass) { return static_cast<int>(pass->renderPassEvent); }

// The list is released only after the context has executed it, because Release clears its
// commands.
template <class Fill>
void RunStage(RenderContext& context, std::string_view name, Fill fill) {
  CommandList& list = CommandListPool::Get(name);
  fill(list);
  context.ExecuteCommandList(list);
  CommandListPool::Release(list);
}
}  // namespace

CameraRenderer::CameraRenderer() { _queue.reserve(16); }

// Only the address is stored, so the pass must stay alive until the queue has run or been cleared.
void CameraRenderer::EnqueuePass(RenderPass& pass) { _queue.push_back(&pass); }

void CameraRenderer::Execute(RenderContext& context, const CameraData& cameraData) {
  // Insertion sort: stable, in place, and the queue holds a handful of passes.
  for (std::size_t i = 1; i < _queue.size(); ++i) {
    RenderPass* pass = _queue[i];
    std::size_t j = i;
    // The strict comparison keeps equal events in enqueue order: events 350, 250, 350 become 250,
    // 350, 350 with the first 350 still ahead.
    for (; j > 0 && EventOf(_queue[j - 1]) > EventOf(pass); --j) _queue[j] = _queue[j - 1];
    _queue[j] = pass;
  }
  for (RenderPass* pass : _queue) pass->Configure(cameraData);

  // Shared by all the calls below, so each pass runs once and a later call resumes where the last
  // one stopped.
  std::size_t next = 0;
  const auto runPassesUpTo = [&](RenderPassEvent last) {
    while (next < _queue.size() && EventOf(_queue[next]) <= static_cast<int>(last)) {
      _queue[next++]->Execute(context, cameraData);
    }
  };
  const int mask = cameraData.cullingMask;

  RunStage(context, kClear, [&](CommandList& l) {
    l.ClearRenderTarget(CameraColorTarget(), true, true, cameraData.backgroundColor);
  });
  runPassesUpTo(RenderPassEvent::BeforeRenderingOpaques);
  RunStage(context, kDrawOpaqueObjects, [&](CommandList& l) { l.DrawRenderers(RenderCommand::Queue::Opaque, mask); });
  runPassesUpTo(RenderPassEvent::BeforeRenderingSkybox);
  RunStage(context, kDrawSkybox, [](CommandList& l) { l.DrawSkybox(); });
  runPassesUpTo(RenderPassEvent::BeforeRenderingTransparents);
  RunStage(context, kDrawTransparentObjects,
           [&](CommandList& l) { l.DrawRenderers(RenderCommand::Queue::Transparent, mask); });
  runPassesUpTo(RenderPassEvent::BeforeRenderingPostProcessing);
  if (cameraData.postProcessEnabled) RunStage(context, kPostProcessing, [](CommandList& l) { l.PostProcess(); });
  while (next < _queue.size()) _queue[next++]->Execute(context, cameraData);
}

}  // namespace cs
