// CameraData: what the render pipeline knows about the camera it is rendering, handed to renderer
// features and render passes. Sizes in pixels: pixelSize is the camera's screen size,
// scaledPixelSize that times the pipeline's render scale (the size of the camera's colour target).
// The pointers are valid for the duration of the camera's rendering only.
#pragma once
#include <glm/glm.hpp>

#include "platform/render/RenderTextureDescriptor.h"

namespace cs {

class Camera;
class VolumeStack;

struct CameraData {
  Camera* camera = nullptr;
  glm::ivec2 pixelSize{0};
  float renderScale = 1.0f;
  glm::ivec2 scaledPixelSize{0};
  bool postProcessEnabled = false;
  int cullingMask = -1;
  glm::vec4 backgroundColor{0.0f};
  glm::vec3 position{0.0f};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  /// The camera's colour target: scaled size, depth buffer, default format.
  RenderTextureDescriptor cameraTargetDescriptor;
  /// The volume settings resolved for this camera.
  VolumeStack* volumeStack = nullptr;
};

}  // namespace cs
