#include "characters/AutoDoor.h"

namespace cs {

namespace {
constexpr std::size_t kExpectedOccupants = 16;
}  // namespace

void AutoDoor::Awake() {
  SetIsStayID(Animator::StringToHash(stayFlag));
  _triggerHits.reserve(kExpectedOccupants);
}

void AutoDoor::FixedUpdate() {
  animator.SetBool(IsStayID(), !_triggerHits.empty());
  _triggerHits.clear();
}

// The physics layer reports the step of arrival as an enter and only later steps as stays; both
// mean "inside during this step".
void AutoDoor::OnTriggerEnter(Collider& other) { Note(other); }
void AutoDoor::OnTriggerStay(Collider& other) { Note(other); }

void AutoDoor::Note(Collider& other) {
  // Reports reach awake components even while they are disabled; nobody would clear them then.
  if (IsActiveAndEnabled()) _triggerHits.push_back(&other);
}

}  // namespace cs
