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
//
// Look-ahead: with `lookAhead` > 0 the rig leads a moving target, so the view shows where it is
// going: the lead is the target's ground velocity (measured from its movement between steps)
// times `lookAhead` seconds, at most `maxLookAhead` metres, eased in and out over
// `lookAheadSmoothTime`; position and aim both move by it. A target standing still has no lead
// once the easing has settled; a snap drops the lead.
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
  float lookAhead = 0.0f;
  float maxLookAhead = 4.0f;
  float lookAheadSmoothTime = 0.35f;

  /// Where the rig wants its node this frame (the node's position when there is no target).
  glm::vec3 DesiredPosition() const;
  /// The current lead ahead of the target (world metres, on the ground plane).
  glm::vec3 Lead() const { return _lead; }
  /// Jumps to the desired pose now.
  void Snap();
  /// One frame of following; `dt` in scaled seconds. Called by the CameraSystem.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Aim();
  void UpdateLead(float dt);
  bool _snapNext = true;
  glm::vec3 _lead{0.0f};
  glm::vec3 _lastTargetPosition{0.0f};
};

}  // namespace cs
