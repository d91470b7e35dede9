#include "characters/ImpulseDisabler.h"

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Node.h"

namespace cs {

namespace {
// A body rarely touches more than a few things at once; this covers it without growing.
constexpr std::size_t kExpectedContacts = 32;
}  // namespace

void ImpulseDisabler::Awake() { _contacts.reserve(kExpectedContacts); }

void ImpulseDisabler::OnCollisionStay(const Collision& collision) {
  // Contacts reach awake components even while they are disabled; nobody would clear them then.
  if (!IsActiveAndEnabled()) return;
  _contacts.insert(_contacts.end(), collision.contacts.begin(), collision.contacts.end());
}

void ImpulseDisabler::FixedUpdate() {
  if (HasOpposingContacts()) {
    SetCollidersEnabled(false);
    _activeTimer = activeDuration;
  }
  _contacts.clear();
}

void ImpulseDisabler::Update() {
  if (_activeTimer <= 0.0f) return;
  _activeTimer -= DeltaTime();
  if (_activeTimer <= 0.0f) {
    _activeTimer = 0.0f;
    SetCollidersEnabled(true);
  }
}

void ImpulseDisabler::OnDisable() {
  _contacts.clear();
  // A dying node takes its colliders with it; bringing them back would only re-register them.
  if (_activeTimer <= 0.0f || GetNode().IsDestroyPending()) return;
  _activeTimer = 0.0f;
  SetCollidersEnabled(true);
}

bool ImpulseDisabler::HasOpposingContacts() const {
  const std::size_t n = _contacts.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (glm::dot(_contacts[i].normal, _contacts[j].normal) < 0.0f) return true;
    }
  }
  return false;
}

void ImpulseDisabler::SetCollidersEnabled(bool enabled) {
  for (Collider* collider : myColliders) {
    if (collider != nullptr) collider->SetEnabled(enabled);
  }
}

}  // namespace cs
