/*
 * Swaps the main camera's culling mask on enable and puts the remembered one back on disable,
 * finding the camera afresh each time.
 */
#include "presentation/CameraMasking.h"

#include "platform/camera/Camera.h"
#include "platform/scene/World.h"

namespace cs {

void CameraMasking::Awake() {
  // Gives _prevMask a real value before the first enable.
  if (const Camera* main = Camera::Main(GetWorld())) _prevMask = main->cullingMask;
}

void CameraMasking::OnEnable() {
  Camera* main = Camera::Main(GetWorld());
  if (main == nullptr) return;
  _prevMask = main->cullingMask;
  main->cullingMask = mask;
}

void CameraMasking::OnDisable() {
  if (Camera* main = Camera::Main(GetWorld())) main->cullingMask = _prevMask;
}

}  // namespace cs
