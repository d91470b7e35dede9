// RenderTargetId: names an image a command reads or writes, without owning it.
//
// CameraColor / CameraDepth are the targets of the camera being rendered. A positive id is a shader
// property id (Shader::PropertyToID) naming a temporary target or a global texture, e.g. the
// temporary "_TempTargetColorCheckTools". None (0) names nothing. The backend maps ids to its images.
#pragma once

namespace cs {

struct RenderTargetId {
  int id = 0;

  static constexpr RenderTargetId None() { return {0}; }
  static constexpr RenderTargetId CameraColor() { return {-1}; }
  static constexpr RenderTargetId CameraDepth() { return {-2}; }
  static constexpr RenderTargetId Named(int propertyId) { return {propertyId}; }

  constexpr bool operator==(const RenderTargetId&) const = default;
};

}  // namespace cs
