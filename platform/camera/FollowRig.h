// FollowRig: keeps its node at a fixed offset from a target and aimed at it — the player's camera.
//
// Put it on a virtual camera's node (so station cameras can take over and hand back with a blend)
// or directly on the camera's node. Each frame, after every LateUpdate, the CameraSystem steps the
// rig before it resolves the virtual cameras, so the view uses the target's final position of the
// frame. Without a CameraSystem the rig does not move.
//
// Position: target position + `offset` (world axes, metres). With `smoothTime` > 0 the node
// approaches that point exponentially (about 63 % of the gap closed per smoothTime seconds of scaled
// game time), independent of the frame rate; 0 is rigid. The first step after the rig is enabled
// snaps to the target, so the view does not swoop in from wherever the node was placed.
// Aim: with `lookAtTarget` the node turns to face target position + `lookOffset` every step.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class FollowRig final : public Component {
 public:
  Weak<Node> target;
  glm::vec3 offset{0.0f, 9.0f, -7.0f};
  bool lookAtTarget = true;
  glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};
  float smoothTime = 0.0f;

  /// Where the rig wants its node this frame (the node's position when there is no target).
  glm::vec3 DesiredPosition() const;
  /// Jumps to the desired pose now.
  void Snap();
  /// One frame of following; `dt` in scaled seconds. Called by the CameraSystem.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Aim();
  bool _snapNext = true;
};

}  // namespace cs
