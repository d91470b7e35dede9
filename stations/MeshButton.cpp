/*
 * Turns a pointer press into a ray cast, and a hit on the collider into Push(). The animation
 * hangs on OnClick rather than on the tap, so presses made from code play it too.
 */
#include "stations/MeshButton.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/UISystem.h"

namespace cs {

void MeshButton::Awake() {
  if (!animator) return;
  OnClick.Subscribe([this] { animator.SetTrigger(AnimationIDPush); }).AddTo(GetNode());
}

void MeshButton::Update() {
  if (myCollider == nullptr) return;
  World& world = GetWorld();
  const Input* input = world.GetSystem<Input>();
  // A press the UI has captured is dropped here, so tapping a panel over the button does not press
  // it.
  if (input == nullptr || !input->PointerDown() || UISystem::IsPointerCaptured(world)) return;
  const Camera* camera = Camera::Main(world);
  const PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
  if (camera == nullptr || physics == nullptr) return;
  RaycastHit hit;
  const std::uint32_t mask = Layers::MaskOf(myCollider->GetNode().Layer());
  if (!physics->Raycast(camera->ScreenPointToRay(input->PointerPosition()), TapDistance, mask, hit)) return;
  if (hit.collider == myCollider) Push();
}

}  // namespace cs
