// ColorCheckToolsPass: the full-screen pass that runs the camera image through the colour-check
// material, just before post-processing.
//
// Made with its pass event; the constructor finds the shader "Hidden/ColorCheckTools" and makes
// the material from it, logging "Shader not found." once when the shader is missing. Every
// Execute then logs "Material not created." and draws nothing. Otherwise Execute does nothing when
// the camera has post-processing off or the volume stack's ColorCheckTools mode is 0; else it
// fills one pooled command list "Render ColorCheckTools": the material's int "type" ← the mode,
// the target bound as the global "_MainTex", a temporary target "_TempTargetColorCheckTools" of
// the camera's scaled size (no depth, point filtering), a copy of the target into it, and a copy
// back through the material's pass 0. The temporary target lives until the camera ends.
//
// Setup gives the pass the target to process (the camera colour target) before it is enqueued.
#pragma once
#include <memory>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTargetId.h"

namespace cs {

class ColorCheckTools;
class CommandList;

class ColorCheckToolsPass final : public RenderPass {
 public:
  static constexpr std::string_view kShaderName = "Hidden/ColorCheckTools";
  static constexpr std::string_view kRenderTag = "Render ColorCheckTools";
  static const int kMainTexId;
  static const int kTempTargetId;
  static const int kTypeId;

  explicit ColorCheckToolsPass(RenderPassEvent evt);

  std::shared_ptr<Material> colorBlindMaterial;
  RenderTargetId currentTarget;

  void Setup(RenderTargetId target) { currentTarget = target; }
  void Execute(RenderContext& context, const CameraData& cameraData) override;

 private:
  void Render(CommandList& cmd, const CameraData& cameraData);

  ColorCheckTools* _colorCheckTools = nullptr;
};

}  // namespace cs
