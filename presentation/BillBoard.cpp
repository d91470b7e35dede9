/*
 * Copies the main camera's rotation, when there is one, to the node; its position stays untouched.
 */
#include "presentation/BillBoard.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

void BillBoard::LateUpdate() {
  if (const Camera* camera = Camera::Main(GetWorld())) GetNode().SetRotation(camera->GetNode().Rotation());
}

}  // namespace cs
