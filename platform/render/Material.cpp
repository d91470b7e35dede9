/*
 * Checks the shader before construction, since Material::GetShader dereferences it without a test.
 */
#include "platform/render/Material.h"

namespace cs {

std::shared_ptr<Material> Material::Create(std::shared_ptr<const Shader> shader) {
  if (!shader) return nullptr;
  return std::make_shared<Material>(std::move(shader));
}

}  // namespace cs
