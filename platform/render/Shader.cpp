/*
 * Keeps two tables with different lifetimes: shaders by name in the current process context, and
 * property ids in a function-local static that outlasts it.
 */
#include "platform/render/Shader.h"

#include <map>

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct ShaderRegistry {
  std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
};
ShaderRegistry& Registry() { return ProcessContext::Current().Get<ShaderRegistry>(); }
}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  const auto& shaders = Registry().shaders;
  const auto it = shaders.find(name);
  return it != shaders.end() ? it->second : nullptr;
}

std::shared_ptr<const Shader> Shader::Register(std::string name, int passCount) {
  auto shader = std::make_shared<const Shader>(name, passCount);
  // A replaced shader stays alive for whoever still holds its shared_ptr; only later Find calls
  // return the new one.
  Registry().shaders.insert_or_assign(std::move(name), shader);
  return shader;
}

void Shader::Unregister(std::string_view name) {
  auto& shaders = Registry().shaders;
  if (const auto it = shaders.find(name); it != shaders.end()) shaders.erase(it);
}

int Shader::PropertyToID(std::string_view name) {
  // Interned for the process: ids are kept in class-wide constants, so they must outlive contexts.
  static std::map<std::string, int, std::less<>> ids;
  if (const auto it = ids.find(name); it != ids.end()) return it->second;
  // Ids count up from 1, which leaves 0 for RenderTargetId::None and the negatives for the camera
  // targets.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

}  // namespace cs
