// Material: a shader plus the values of its properties, set by name or by property id.
//
// Int, float and texture properties are kept apart, as the shader declares them; reading one that
// was never set gives the fallback. Setting by id allocates nothing; setting by name interns the
// name the first time (Shader::PropertyToID). A material is made from a shader that exists:
// Create returns nullptr for a missing shader, so a pass can tell "shader not found" from
// "material not created".
#pragma once
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/RenderTargetId.h"
#include "platform/render/Shader.h"

namespace cs {

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader) : _shader(std::move(shader)) {}

  /// The pipeline's factory for engine materials: nullptr when the shader is missing.
  static std::shared_ptr<Material> Create(std::shared_ptr<const Shader> shader);

  const Shader& GetShader() const { return *_shader; }
  const std::shared_ptr<const Shader>& ShaderHandle() const { return _shader; }

  void SetInt(int id, int value) { Set(_ints, id, value); }
  void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
  int GetInt(int id, int fallback = 0) const { return Get(_ints, id, fallback); }
  int GetInt(std::string_view name, int fallback = 0) const { return GetInt(Shader::PropertyToID(name), fallback); }
  bool HasInt(int id) const { return Has(_ints, id); }

  void SetFloat(int id, float value) { Set(_floats, id, value); }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  float GetFloat(int id, float fallback = 0.0f) const { return Get(_floats, id, fallback); }
  float GetFloat(std::string_view name, float fallback = 0.0f) const {
    return GetFloat(Shader::PropertyToID(name), fallback);
  }
  bool HasFloat(int id) const { return Has(_floats, id); }

  void SetTexture(int id, RenderTargetId texture) { Set(_textures, id, texture); }
  void SetTexture(std::string_view name, RenderTargetId texture) { SetTexture(Shader::PropertyToID(name), texture); }
  RenderTargetId GetTexture(int id) const { return Get(_textures, id, RenderTargetId::None()); }
  RenderTargetId GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

 private:
  template <class T>
  using Values = std::vector<std::pair<int, T>>;
  template <class T>
  static void Set(Values<T>& values, int id, T value) {
    for (auto& [key, v] : values) {
      if (key == id) {
        v = value;
        return;
      }
    }
    values.emplace_back(id, value);
  }
  template <class T>
  static T Get(const Values<T>& values, int id, T fallback) {
    for (const auto& [key, v] : values) {
      if (key == id) return v;
    }
    return fallback;
  }
  template <class T>
  static bool Has(const Values<T>& values, int id) {
    for (const auto& [key, v] : values) {
      if (key == id) return true;
    }
    return false;
  }

  std::shared_ptr<const Shader> _shader;
  Values<int> _ints;
  Values<float> _floats;
  Values<RenderTargetId> _textures;
};

}  // namespace cs
