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
//
// Framing by the picture's shape. The plain framing is `offset`, `lookOffset` and `fieldOfView`.
// A tall picture (a phone held upright) may want the camera closer and steeper than a wide one:
// with `portraitAspect` > 0 the rig has a second framing, `portrait`, used in full at aspects
// (width / height of the main camera's picture) at or below `portraitAspect`; at or above
// `landscapeAspect` the plain framing is used, and in between the two mix linearly, so a window
// dragged from one shape to the other moves the view smoothly. The look-ahead's lead is scaled by
// the framing's `leadScale` across the picture and along its depth (a narrow picture has less room
// to the sides than up and down).
// Field of view: with `fieldOfView` > 0 the rig drives the field of view of the VirtualCamera on
// its node (or the Camera, when it sits on the camera's node) in the same terms as theirs, the
// vertical angle at the camera's fit aspect; 0 leaves the field of view alone (and then the
// portrait framing's angle is not used either).
//
// Confining: with `confine` the rig keeps what the picture shows along its heading (the view's
// direction on the ground; world z for a camera looking along +z) between `confineNear` and
// `confineFar`, measured on the ground plane y = 0 where the picture's bottom and top edges meet
// it: when the top edge would reach past the far limit (the sky beyond the world's end, on a
// tall picture) the whole view slides back along the heading, and when the bottom edge would
// reach before the near limit it slides forward; a view deeper than the span sits in its middle.
// A top edge at or above the horizon reaches no ground and is not confined. Across the heading
// nothing is confined. Each framing says how much of the slide it applies (`confined`, 0 to 1,
// mixed with the framings), so a wide picture can roam free while a tall one is kept in.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class FollowRig final : public Component {
 public:
  /// Where the camera sits and looks from the target, and its field of view.
  struct Framing {
    glm::vec3 offset{0.0f, 9.0f, -7.0f};
    glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};
    float fieldOfView = 0.0f;  ///< degrees, as VirtualCamera::fieldOfView; 0: not driven
    /// The lead's scale across the picture (x) and along the ground away from the camera (y).
    glm::vec2 leadScale{1.0f, 1.0f};
    /// How much of the confining slide applies (0 to 1).
    float confined = 1.0f;
  };

  Weak<Node> target;
  glm::vec3 offset{0.0f, 9.0f, -7.0f};
  bool lookAtTarget = true;
  glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};
  /// Degrees, as VirtualCamera::fieldOfView; 0: the rig leaves the field of view alone.
  float fieldOfView = 0.0f;
  /// The tall picture's framing, in full at or below this aspect; 0: one framing at every aspect.
  float portraitAspect = 0.0f;
  /// At or above this aspect the plain framing is used in full.
  float landscapeAspect = 16.0f / 9.0f;
  Framing portrait;
  bool confine = false;
  float confineNear = -1000.0f;
  float confineFar = 1000.0f;
  /// How much of the confining slide the plain framing applies (the portrait framing has its own).
  float confined = 1.0f;
  float smoothTime = 0.0f;
  float lookAhead = 0.0f;
  float maxLookAhead = 4.0f;
  float lookAheadSmoothTime = 0.35f;

  /// The framing for a picture of that aspect (width / height).
  Framing FramingAt(float aspect) const;
  /// The framing in use: the one for the main camera's aspect at the last step.
  const Framing& CurrentFraming() const { return _framing; }
  /// Where the rig wants its node this frame (the node's position when there is no target).
  glm::vec3 DesiredPosition() const;
  /// The current lead ahead of the target (world metres, on the ground plane).
  glm::vec3 Lead() const { return ScaledLead(); }
  /// Jumps to the desired pose now.
  void Snap();
  /// One frame of following; `dt` in scaled seconds. Called by the CameraSystem.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Aim();
  void UpdateLead(float dt);
  void UpdateFraming();
  glm::vec3 ScaledLead() const;
  /// The slide that keeps the view of a target at `followed` inside the confine limits.
  glm::vec3 ConfineShift(const glm::vec3& followed) const;
  glm::vec3 Followed() const;
  bool _snapNext = true;
  glm::vec3 _lead{0.0f};
  glm::vec3 _lastTargetPosition{0.0f};
  Framing _framing;
};

}  // namespace cs
