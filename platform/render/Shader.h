// Shader: a GPU program known by name, as materials and passes find it ("Hidden/ColorCheckTools").
//
// The model holds only what the engine layer needs to know: the name and the number of passes.
// The GL backend registers the shaders it has compiled; until a shader is registered, Find returns
// nullptr (and a pass that needs it reports it missing). Tests register stand-ins. The registry
// lives in the process context, so a fresh context has no shaders.
//
// Property ids: PropertyToID interns a property name ("_MainTex", "type") as a small positive int,
// stable for the whole process (it is not reset with the context), so classes may keep ids in
// constants computed once.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace cs {

class Shader {
 public:
  Shader(std::string name, int passCount) : _name(std::move(name)), _passCount(passCount) {}

  const std::string& Name() const { return _name; }
  int PassCount() const { return _passCount; }

  /// The registered shader of that name, or nullptr.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  /// Adds or replaces a shader; returns it.
  static std::shared_ptr<const Shader> Register(std::string name, int passCount = 1);
  static void Unregister(std::string_view name);

  static int PropertyToID(std::string_view name);

 private:
  std::string _name;
  int _passCount;
};

}  // namespace cs
