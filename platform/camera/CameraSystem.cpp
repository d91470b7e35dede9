#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
  // Keeps the order: the main camera and the rigs' stepping order follow it.
  const auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}
// Components found by the scan were enabled before any that registered since: they go first.
template <class T>
void ScanInto(const World& world, std::vector<T*>& list) {
  std::vector<T*> found;
  world.FindComponents<T>(found);
  std::erase_if(found, [&list](T* c) {
    return !c->IsActiveAndEnabled() || std::find(list.begin(), list.end(), c) != list.end();
  });
  list.insert(list.begin(), found.begin(), found.end());
}
}  // namespace

CameraSystem::CameraSystem() {
  _cameras.reserve(4);
  _virtualCameras.reserve(16);
  _rigs.reserve(4);
}

void CameraSystem::EnsureScanned(const World& world) {
  if (_scanned) return;
  _scanned = true;
  ScanInto(world, _cameras);
  ScanInto(world, _rigs);
  // Found virtual cameras went live before any that registered since: they get older stamps.
  std::vector<VirtualCamera*> found;
  world.FindComponents<VirtualCamera>(found);
  std::erase_if(found, [this](VirtualCamera* c) {
    return !c->IsActiveAndEnabled() || std::any_of(_virtualCameras.begin(), _virtualCameras.end(),
                                                   [c](const LiveEntry& e) { return e.camera == c; });
  });
  std::int64_t stamp = 0;
  for (const LiveEntry& e : _virtualCameras) stamp = std::min(stamp, e.activation);
  stamp -= static_cast<std::int64_t>(found.size());
  for (VirtualCamera* c : found) _virtualCameras.push_back({c, stamp++});
}

const std::vector<Camera*>& CameraSystem::Cameras(const World& world) {
  EnsureScanned(world);
  return _cameras;
}

VirtualCamera* CameraSystem::LiveCamera(const World& world) {
  EnsureScanned(world);
  return Winner();
}

void CameraSystem::AddCamera(Camera& camera) { AddOnce(_cameras, camera); }
void CameraSystem::RemoveCamera(Camera& camera) { RemoveItem(_cameras, camera); }
void CameraSystem::AddRig(FollowRig& rig) { AddOnce(_rigs, rig); }
void CameraSystem::RemoveRig(FollowRig& rig) { RemoveItem(_rigs, rig); }

void CameraSystem::AddVirtualCamera(VirtualCamera& camera) {
  for (const LiveEntry& e : _virtualCameras) {
    if (e.camera == &camera) return;
  }
  _virtualCameras.push_back({&camera, ++_activationCounter});
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera& camera) {
  std::erase_if(_virtualCameras, [&camera](const LiveEntry& e) { return e.camera == &camera; });
}

VirtualCamera* CameraSystem::Winner() const {
  const LiveEntry* best = nullptr;
  for (const LiveEntry& e : _virtualCameras) {
    if (best == nullptr || e.camera->priority > best->camera->priority ||
        (e.camera->priority == best->camera->priority && e.activation > best->activation)) {
      best = &e;
    }
  }
  return best != nullptr ? best->camera : nullptr;
}

void CameraSystem::OnLateFrame(World& world, float dt) {
  EnsureScanned(world);
  for (FollowRig* rig : _rigs) rig->Step(dt);

  VirtualCamera* winner = Winner();
  if (winner == nullptr) {
    _current.Reset();
    _blending = false;
    return;
  }
  Camera* main = Camera::Main(world);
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
