// AutoDoor: keeps a door open while anything stands in the door's trigger area.
//
// At creation the id of the animator's bool parameter `stayFlag` ("IsStay") is computed once.
// Every collider that is inside the area during a physics step (the step it enters and each step
// it stays) is noted; at the next physics step (FixedUpdate) the bool is set to whether anything
// was noted, and the notes are dropped. So the door opens one step after someone arrives and
// closes one step after the area is empty — also when the last occupant is switched off or
// destroyed, which ends its overlap at once. Which colliders can touch the area at all is the
// layer matrix's business (keep floors and walls out of it).
//
// The door's node carries the trigger collider; `animator` may be empty or go away with its
// node, and then nothing is set. Steady play allocates nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/animation/AnimatorRef.h"
#include "platform/scene/Component.h"

namespace cs {

class Collider;

class AutoDoor : public Component {
 public:
  // ---- editor-set ----
  /// The door's animator.
  AnimatorRef animator;
  /// Name of the bool animator parameter that holds the door open.
  std::string stayFlag = "IsStay";

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

 private:
  int IsStayID() const { return _isStayID; }
  void SetIsStayID(int id) { _isStayID = id; }
  void Note(Collider& other);

  int _isStayID = 0;
  // Only ever tested for emptiness; the pointers are never followed.
  std::vector<const Collider*> _triggerHits;
};

}  // namespace cs
