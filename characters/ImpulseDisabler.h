// ImpulseDisabler: switches a set of colliders off for a while when its object is being squeezed
// between opposing contacts, so the physics does not shoot it out of the gap.
//
// Contacts are gathered from the collision stays delivered to this node (the receiver's side:
// normals point towards this object). At each physics step (FixedUpdate, which sees what the
// previous step reported) any two gathered contacts whose normals point against each other
// (dot product below 0) switch every collider of `myColliders` off and start the timer at
// `activeDuration`; the gathered contacts are then dropped. The timer runs in frame time; when it
// has run out the colliders are switched on again. Turning the colliders off ends their contacts
// at once (the physics layer reports the exits), so nothing keeps pushing while they are off.
//
// If the component itself is disabled or its node deactivated while the colliders are off, they
// are switched on again right there: the timer that would have done it no longer runs.
//
// Units: seconds of scaled game time. Lifetimes: the listed colliders must live as long as this
// component (they are normally on its node or its children); empty entries are skipped.
// Speed: the contact buffer keeps its capacity, so steady play allocates nothing.
#pragma once
#include <vector>

#include "platform/physics/ContactPoint.h"
#include "platform/scene/Component.h"

namespace cs {

class Collider;

class ImpulseDisabler : public Component {
 public:
  // ---- editor-set ----
  /// Colliders switched off and on together.
  std::vector<Collider*> myColliders;
  /// Seconds the colliders stay off.
  float activeDuration = 1.0f;

  /// Seconds left until the colliders come back (0 while they are on).
  float ActiveTimer() const { return _activeTimer; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionStay(const Collision& collision) override;

 private:
  bool HasOpposingContacts() const;
  void SetCollidersEnabled(bool enabled);

  float _activeTimer = 0.0f;
  std::vector<ContactPoint> _contacts;
};

}  // namespace cs
