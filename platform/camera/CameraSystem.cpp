/*
 * Keeps the lists of live cameras, virtual cameras and rigs, and once a frame moves the main
 * camera to the winning virtual camera's state. Rigs step first, so their nodes and fields of view
 * are up to date before that state is read. A change of winner records the main camera's pose as
 * the start of a blend, which later frames mix towards the winner's current state.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

namespace cs {

CameraSystem::CameraSystem() = default;

const std::vector<Camera*>& CameraSystem::Cameras(const World& world) { return _cameras.Live(world); }

VirtualCamera* CameraSystem::LiveCamera(const World& world) { return Winner(world); }

void CameraSystem::AddCamera(Camera& camera) { _cameras.Add(camera); }
void CameraSystem::RemoveCamera(Camera& camera) { _cameras.Remove(camera); }
void CameraSystem::AddRig(FollowRig& rig) { _rigs.Add(rig); }
void CameraSystem::RemoveRig(FollowRig& rig) { _rigs.Remove(rig); }
void CameraSystem::AddVirtualCamera(VirtualCamera& camera) { _virtualCameras.Add(camera); }
void CameraSystem::RemoveVirtualCamera(VirtualCamera& camera) { _virtualCameras.Remove(camera); }

VirtualCamera* CameraSystem::Winner(const World& world) {
  // The highest priority; among equals the one that went live last (later in the list).
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : _virtualCameras.Live(world)) {
    // `>=` rather than `>` lets a later entry of equal priority replace an earlier one.
    if (best == nullptr || c->priority >= best->priority) best = c;
  }
  return best;
}

void CameraSystem::OnLateFrame(World& world, float dt) {
  for (FollowRig* rig : _rigs.Live(world)) rig->Step(dt);

  VirtualCamera* winner = Winner(world);
  if (winner == nullptr) {
    // _hadWinner stays set, so a winner that appears later is blended to, not cut to.
    _current.Reset();
    _blending = false;
    return;
  }
  Camera* main = Camera::Main(world);
  // Leaves before _current is updated, so a change of winner is still noticed once there is a main
  // camera.
  if (main == nullptr) return;
  Node& node = main->GetNode();

  if (winner != _current.Get()) {
    _current = winner;
    _blending = _hadWinner && blendTime > 0.0f;
    _hadWinner = true;
    _blendElapsed = 0.0f;
    _blendFrom = {node.Position(), node.Rotation(), main->fieldOfView};
  }
  CameraState shown = winner->State();
  if (_blending) {
    // The frame that starts a blend already advances it: with blendTime 0.5 and dt 0.1 the first
    // frame shows t = 0.2 and the fifth lands on the winner.
    _blendElapsed += dt;
    // A little slack so that a blend of n frames of exactly blendTime / n ends on the n-th frame.
    if (_blendElapsed + 1e-5f >= blendTime) {
      _blending = false;
    } else {
      shown = CameraState::Mix(_blendFrom, shown, Evaluate(blendEase, _blendElapsed / blendTime));
    }
  }
  node.SetPositionAndRotation(shown.position, shown.rotation);
  main->fieldOfView = shown.fieldOfView;
}

}  // namespace cs
