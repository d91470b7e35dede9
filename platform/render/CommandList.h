// CommandList: a named, ordered list of render commands that a pass fills and the render context
// executes. Lists come from the CommandListPool and go back to it; Clear keeps the capacity, so a
// pooled list records a frame's commands without allocating once it has grown.
#pragma once
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderCommand.h"

namespace cs {

class CommandList {
 public:
  explicit CommandList(std::string_view name = {}) : _name(name) {}

  const std::string& Name() const { return _name; }
  void SetName(std::string_view name) { _name.assign(name); }
  std::span<const RenderCommand> Commands() const { return _commands; }
  void Clear() { _commands.clear(); }

  void ClearRenderTarget(RenderTargetId target, bool clearDepth, bool clearColor, const glm::vec4& color);
  void SetGlobalTexture(int nameId, RenderTargetId texture);
  void GetTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor);
  void GetTemporaryRT(int nameId, int width, int height, int depthBufferBits, FilterMode filter,
                      RenderTextureFormat format = RenderTextureFormat::Default);
  void ReleaseTemporaryRT(int nameId);
  /// A full-screen copy from source to target, through `material`'s shader pass when one is given.
  void Blit(RenderTargetId source, RenderTargetId target, const Material* material = nullptr, int pass = 0);
  void DrawRenderers(RenderCommand::Queue queue, int layerMask);
  void DrawSkybox();
  void PostProcess();
  void DrawScreenOverlayUI();

 private:
  RenderCommand& Push(RenderCommand::Type type);

  std::string _name;
  std::vector<RenderCommand> _commands;
};

}  // namespace cs
