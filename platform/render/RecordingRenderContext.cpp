/*
 * Turns the pipeline's calls into a record: the camera remembered at BeginCamera is stamped on
 * each list copied until EndCamera clears it, so a list run between cameras carries nullptr.
 */
#include "platform/render/RecordingRenderContext.h"

#include "platform/render/CameraData.h"
#include "platform/render/CommandList.h"

namespace cs {

void RecordingRenderContext::BeginCamera(const CameraData& data) {
  _camera = data.camera;
  ++_camerasBegun;
}

void RecordingRenderContext::ExecuteCommandList(const CommandList& list) {
  const auto commands = list.Commands();
  // The copy is shallow for materials: a recorded command still points at the pass's Material, so
  // follow that pointer only while the material lives.
  _lists.push_back({list.Name(), {commands.begin(), commands.end()}, _camera});
}

void RecordingRenderContext::EndCamera(const CameraData&) { _camera = nullptr; }

std::vector<std::string> RecordingRenderContext::Names() const {
  std::vector<std::string> names;
  names.reserve(_lists.size());
  for (const Executed& e : _lists) names.push_back(e.name);
  return names;
}

const RecordingRenderContext::Executed* RecordingRenderContext::Find(std::string_view name) const {
  for (const Executed& e : _lists) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

void RecordingRenderContext::Clear() {
  _lists.clear();
  _camera = nullptr;
  _camerasBegun = 0;
  _submits = 0;
}

}  // namespace cs
