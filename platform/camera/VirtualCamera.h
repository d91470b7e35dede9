// VirtualCamera: a view the main camera can be switched to (a station's close-up, the player's
// follow view). It draws nothing itself; the CameraSystem moves the main camera onto it.
//
// A virtual camera is live while its node is active in the scene and the component is enabled.
// Among the live ones the highest `priority` wins; among equal priorities (the usual case: every
// one defaults to 10) the one that went live most recently wins. So switching a station's camera
// node on takes the view over, and switching it off hands the view back to whichever was live
// before.
//
// Its pose is its node's world pose, with two optional overrides: with `follow` set the position is
// the followed node's world position plus `followOffset` (world axes), with `lookAt` set the
// camera turns to face that node. Targets are weak: a destroyed target simply stops overriding.
//
// Tall pictures. A main camera with a fit aspect opens up vertically in a picture narrower than
// that (see Camera.h), by the same angle above and below the view's middle, which for a view aimed
// at the ground is mostly sky. `openDownwards` (0 to 1) is the share of that extra angle that goes
// below the middle instead: the pose turns down by (openDownwards - 0.5) x the extra angle, so 0.5
// is the plain fit and 1 keeps the top edge where the fitted shape's top edge is. Wide pictures,
// and main cameras without a fit aspect, are not turned.
// `tallWidthShare` (0 to 1) lets a tall picture crop the view's sides instead of opening up: the
// picture keeps the fitted shape's height and shows less of its width, down to that share of it;
// narrower still, it opens up from there (and turns down by openDownwards of that extra angle).
// 1, the default, is the plain fit. A station seen on an upright phone then fills the width.
#pragma once
#include <glm/glm.hpp>

#include "platform/camera/CameraState.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;  ///< vertical, degrees
  Weak<Node> follow;
  glm::vec3 followOffset{0.0f};
  Weak<Node> lookAt;
  float openDownwards = 0.5f;
  float tallWidthShare = 1.0f;

  /// The pose and field of view the main camera takes while this camera wins.
  CameraState State() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cs
