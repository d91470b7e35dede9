/*
 * Records render commands as data; nothing is drawn here. Each method appends one command through
 * Push and fills in only the fields its type uses, leaving the others at their defaults. The order
 * of calls is the order of the recorded commands.
 */
#include "platform/render/CommandList.h"

namespace cs {

// The reference points into the vector and the next Push may move the storage, so callers fill the
// command in before recording another.
RenderCommand& CommandList::Push(RenderCommand::Type type) {
  RenderCommand& c = _commands.emplace_back();
  c.type = type;
  return c;
}

void CommandList::ClearRenderTarget(RenderTargetId target, bool clearDepth, bool clearColor, const glm::vec4& color) {
  RenderCommand& c = Push(RenderCommand::Type::ClearRenderTarget);
  c.target = target;
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.color = color;
}

void CommandList::SetGlobalTexture(int nameId, RenderTargetId texture) {
  RenderCommand& c = Push(RenderCommand::Type::SetGlobalTexture);
  c.nameId = nameId;
  // The texture to bind travels in the source field, which Blit also uses for its input.
  c.source = texture;
}

void CommandList::GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor) {
  RenderCommand& c = Push(RenderCommand::Type::GetTemporaryRT);
  c.nameId = nameId;
  c.descriptor = descriptor;
}

void CommandList::GetTemporaryRT(int nameId, int width, int height, int depthBufferBits, FilterMode filter,
                                 RenderTextureFormat format) {
  // Packs the loose arguments into a descriptor so both overloads record the same command.
  GetTemporaryRT(nameId, RenderTextureDescriptor{width, height, depthBufferBits, filter, format});
}

void CommandList::ReleaseTemporaryRT(int nameId) { Push(RenderCommand::Type::ReleaseTemporaryRT).nameId = nameId; }

void CommandList::Blit(RenderTargetId source, RenderTargetId target, const Material* material, int pass) {
  RenderCommand& c = Push(RenderCommand::Type::Blit);
  c.source = source;
  c.target = target;
  // Only the pointer is recorded, so the material must outlive the execution of the list.
  c.material = material;
  c.pass = pass;
}

void CommandList::DrawRenderers(RenderCommand::Queue queue, int layerMask) {
  RenderCommand& c = Push(RenderCommand::Type::DrawRenderers);
  c.queue = queue;
  c.layerMask = layerMask;
}

void CommandList::DrawSkybox() { Push(RenderCommand::Type::DrawSkybox); }
void CommandList::PostProcess() { Push(RenderCommand::Type::PostProcess); }
void CommandList::DrawScreenOverlayUI() { Push(RenderCommand::Type::DrawScreenOverlayUI); }

}  // namespace cs
