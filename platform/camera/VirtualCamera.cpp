#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/scene/World.h"

namespace cs {

CameraState VirtualCamera::State() const {
  const Node& node = GetNode();
  CameraState state{node.Position(), node.Rotation(), fieldOfView};
  if (const Node* f = follow.Get()) state.position = f->Position() + followOffset;
  if (const Node* target = lookAt.Get()) {
    const glm::vec3 dir = target->Position() - state.position;
    if (glm::dot(dir, dir) > 1e-12f) {
      const glm::vec3 forward = glm::normalize(dir);
      // Looking straight down or up: any horizontal up keeps the rotation defined.
      const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      state.rotation = glm::quatLookAtLH(forward, up);
    }
  }
  const Camera* main = Camera::Main(GetWorld());
  if (main == nullptr || (openDownwards == 0.5f && tallWidthShare >= 1.0f)) return state;
  const float fit = main->fitAspect, aspect = main->Aspect();
  if (tallWidthShare < 1.0f && fit > 0.0f && aspect > 0.0f && aspect < fit) {
    // Show this share of the fitted width: the same height as long as the crop allows.
    const float share = std::max(std::clamp(tallWidthShare, 0.0f, 1.0f), aspect / fit);
    state.fieldOfView = glm::degrees(2.0f * std::atan(share * std::tan(glm::radians(fieldOfView) * 0.5f)));
  }
  if (openDownwards != 0.5f) {
    const float opened = Camera::FitFieldOfView(state.fieldOfView, fit, aspect) - fieldOfView;
    const float down = (std::clamp(openDownwards, 0.0f, 1.0f) - 0.5f) * std::max(opened, 0.0f);
    // About the view's own right axis: a positive angle turns its forward towards its down.
    if (down != 0.0f) state.rotation = state.rotation * glm::angleAxis(glm::radians(down), glm::vec3(1, 0, 0));
  }
  return state;
}

void VirtualCamera::OnEnable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() {
  if (CameraSystem* system = GetWorld().GetSystem<CameraSystem>()) system->RemoveVirtualCamera(*this);
}

}  // namespace cs
