// RenderCommand: one recorded step of a command list — what the backend would draw or set.
//
// A plain value; which fields matter depends on `type`:
//   ClearRenderTarget   target, clearColor, clearDepth, color
//   SetGlobalTexture    nameId (property id), source (the target bound under that name)
//   GetTemporaryRT      nameId, descriptor
//   ReleaseTemporaryRT  nameId
//   Blit                source → target, material (nullptr: a plain copy), pass (shader pass index)
//   DrawRenderers       queue, layerMask (the camera's culling mask)
//   DrawSkybox, PostProcess, DrawScreenOverlayUI   no fields: the renderer's own stages
// `material` is not owned: it belongs to the pass that recorded the command and must outlive the
// frame's execution.
#pragma once
#include <glm/glm.hpp>

#include "platform/render/RenderTargetId.h"
#include "platform/render/RenderTextureDescriptor.h"

namespace cs {

class Material;

struct RenderCommand {
  enum class Type {
    ClearRenderTarget,
    SetGlobalTexture,
    GetTemporaryRT,
    ReleaseTemporaryRT,
    Blit,
    DrawRenderers,
    DrawSkybox,
    PostProcess,
    DrawScreenOverlayUI,
  };
  enum class Queue { Opaque, Transparent };

  Type type = Type::Blit;
  RenderTargetId source;
  RenderTargetId target;
  const Material* material = nullptr;
  int pass = 0;
  int nameId = 0;
  RenderTextureDescriptor descriptor;
  glm::vec4 color{0.0f};
  bool clearColor = false;
  bool clearDepth = false;
  Queue queue = Queue::Opaque;
  int layerMask = -1;
};

}  // namespace cs
