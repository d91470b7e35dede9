// RecordingRenderContext: a render context that draws nothing and keeps a copy of every command
// list it executes (name, commands, the camera being rendered), in order.
//
// For tests and headless diagnostics; it allocates as it records. Clear() forgets the record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderCommand.h"
#include "platform/render/RenderContext.h"

namespace cs {

class Camera;

class RecordingRenderContext final : public RenderContext {
 public:
  struct Executed {
    std::string name;
    std::vector<RenderCommand> commands;
    const Camera* camera;  ///< nullptr outside a camera (the screen-overlay UI)
  };

  void BeginCamera(const CameraData& data) override;
  void ExecuteCommandList(const CommandList& list) override;
  void EndCamera(const CameraData& data) override;
  void Submit() override { ++_submits; }

  const std::vector<Executed>& Lists() const { return _lists; }
  /// The names of the executed lists, in order.
  std::vector<std::string> Names() const;
  /// The first executed list of that name, or nullptr.
  const Executed* Find(std::string_view name) const;
  int CamerasBegun() const { return _camerasBegun; }
  int Submits() const { return _submits; }
  void Clear();

 private:
  std::vector<Executed> _lists;
  const Camera* _camera = nullptr;
  int _camerasBegun = 0;
  int _submits = 0;
};

}  // namespace cs
