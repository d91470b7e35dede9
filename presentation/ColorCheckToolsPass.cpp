/*
 * Records and submits one full-screen colour-check draw per camera that asks for it. The
 * constructor prepares the material, Execute decides whether to draw and keeps the settings it
 * found, and Render reads those settings while recording the blits. Setup must have supplied the
 * target by then.
 */
#include "presentation/ColorCheckToolsPass.h"

#include "platform/log/Log.h"
#include "platform/render/CameraData.h"
#include "platform/render/CommandListPool.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Shader.h"
#include "platform/render/VolumeStack.h"
#include "presentation/ColorCheckTools.h"

namespace cs {

const int ColorCheckToolsPass::kMainTexId = Shader::PropertyToID("_MainTex");
const int ColorCheckToolsPass::kTempTargetId = Shader::PropertyToID("_TempTargetColorCheckTools");
const int ColorCheckToolsPass::kTypeId = Shader::PropertyToID("type");

ColorCheckToolsPass::ColorCheckToolsPass(RenderPassEvent evt) : RenderPass(evt) {
  std::shared_ptr<const Shader> shader = Shader::Find(kShaderName);
  if (!shader) {
    Log::Error("Shader not found.");
    return;
  }
  // After a failed shader lookup the material stays null, which is the state Execute tests first.
  colorBlindMaterial = Material::Create(std::move(shader));
}

void ColorCheckToolsPass::Execute(RenderContext& context, const CameraData& cameraData) {
  if (!colorBlindMaterial) {
    Log::Error("Material not created.");
    return;
  }
  if (!cameraData.postProcessEnabled) return;
  // Fetched again on each call, because the settings come from the camera's own volume stack;
  // Render relies on the check below for a non-null pointer.
  _colorCheckTools = cameraData.volumeStack != nullptr ? cameraData.volumeStack->Get<ColorCheckTools>() : nullptr;
  if (_colorCheckTools == nullptr || _colorCheckTools->ColorType().Value() <= 0) return;

  CommandList& cmd = CommandListPool::Get(kRenderTag);
  Render(cmd, cameraData);
  context.ExecuteCommandList(cmd);
  CommandListPool::Release(cmd);
}

void ColorCheckToolsPass::Render(CommandList& cmd, const CameraData& cameraData) {
  colorBlindMaterial->SetInt(kTypeId, _colorCheckTools->ColorType().Value());
  cmd.SetGlobalTexture(kMainTexId, currentTarget);
  const RenderTargetId temp = RenderTargetId::Named(kTempTargetId);
  cmd.GetTemporaryRT(kTempTargetId, cameraData.scaledPixelSize.x, cameraData.scaledPixelSize.y, 0, FilterMode::Point,
                     RenderTextureFormat::Default);
  // The shader cannot sample the target it is writing to, so the image is copied out first and
  // filtered on the way back.
  cmd.Blit(currentTarget, temp);
  cmd.Blit(temp, currentTarget, colorBlindMaterial.get(), 0);
}

}  // namespace cs
