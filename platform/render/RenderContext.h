// RenderContext: where executed command lists go. The GL backend implements it to draw; the
// RecordingRenderContext keeps what it is given so tests and headless runs can check it.
//
// Per frame the pipeline calls, for each camera: BeginCamera, ExecuteCommandList for each list in
// order, EndCamera; then once more ExecuteCommandList for the screen-overlay UI, then Submit.
// Temporary targets asked for by commands live until the end of their camera (EndCamera).
#pragma once

namespace cs {

class CommandList;
struct CameraData;

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  virtual void BeginCamera(const CameraData&) {}
  /// Runs the list's commands now; the list may be reused right after the call returns.
  virtual void ExecuteCommandList(const CommandList& list) = 0;
  virtual void EndCamera(const CameraData&) {}
  virtual void Submit() {}
};

}  // namespace cs
