// CameraSystem: the world's list of live cameras, virtual cameras and follow rigs, and the step
// that puts the main camera where the winning virtual camera says, in OnLateFrame (after every
// LateUpdate, before deferred destruction).
//
// Each frame: every follow rig steps; then the winning virtual camera is chosen (see
// VirtualCamera.h: highest priority, then the most recently live). When the winner differs from the
// last frame's, the main camera blends from the pose it has at that moment to the winner over
// `blendTime` seconds of scaled game time with `blendEase` (an ease in-out); the winner's pose is
// read afresh every frame, so a moving target is tracked during the blend, and the blend ends
// exactly on it. A change in the middle of a blend starts a new blend from the pose shown then.
// The very first winner the system sees is cut to, not blended (the scene starts on its view).
// With no live virtual camera the main camera stays where it is. The field of view blends along.
//
// Components register themselves when enabled and leave when disabled; components enabled before
// the system was added are picked up by a one-time scan of the scene at the system's first use
// (they count as live before any that registered since, in tree order). Add the system before
// building the scene so that order is the real one. The lists hold plain pointers: a component always leaves in its
// OnDisable, which the world runs before destroying it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/camera/CameraState.h"
#include "platform/scene/EnabledRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/WorldSystem.h"
#include "platform/tween/Ease.h"

namespace cs {

class Camera;
class FollowRig;
class VirtualCamera;

class CameraSystem final : public WorldSystem {
 public:
  CameraSystem();

  float blendTime = 0.5f;
  Ease blendEase = Ease::InOutSine;

  void OnLateFrame(World& world, float dt) override;

  /// The live cameras in the order they were enabled.
  const std::vector<Camera*>& Cameras(const World& world);
  /// The virtual camera that wins now (nullptr when none is live).
  VirtualCamera* LiveCamera(const World& world);
  /// True while the main camera is on its way to the winner.
  bool IsBlending() const { return _blending; }

  // ---- called by the components ---------------------------------------------------------
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddVirtualCamera(VirtualCamera& camera);
  void RemoveVirtualCamera(VirtualCamera& camera);
  void AddRig(FollowRig& rig);
  void RemoveRig(FollowRig& rig);

 private:
  VirtualCamera* Winner(const World& world);

  EnabledRegistry<Camera> _cameras;
  EnabledRegistry<VirtualCamera> _virtualCameras{16};  // in the order they went live
  EnabledRegistry<FollowRig> _rigs;

  Weak<VirtualCamera> _current;
  bool _hadWinner = false;
  bool _blending = false;
  float _blendElapsed = 0.0f;
  CameraState _blendFrom;
};

}  // namespace cs
