// WorkerUpGradeModel: the staff member one worker card upgrades, and its two purchases.
//
// LevelUpWork charges GetBuffPrice(work level, myObjectType) from DataStore's currentMoney and
// raises the work level by one (a hire when it was -1); LevelUpSpeed does the same with the speed
// level, priced with the same row. The card's view allows the click only while the money
// suffices and the level is below its maximum; both operations check the same again, so no call
// can overdraw the purse or level past the table's maximum.
#pragma once
#include "platform/scene/Component.h"
#include "progression/LevelDesigner.h"

namespace cs {

class LevelValue;
class Node;
class Worker;

class WorkerUpGradeModel : public Component {
 public:
  // ---- editor-set ----
  Worker* targetWorker = nullptr;
  /// The card is shown only while this node is active.
  Node* activeLinkObject = nullptr;
  LevelDesigner::ObjectType myObjectType = LevelDesigner::ObjectType::BackWork1;

  // ---- properties ----
  Node* LinkObject() const { return activeLinkObject; }
  /// The staff member's saved work level (below 0: not hired), or nullptr.
  LevelValue* LevelWork() const;
  /// The staff member's saved speed level, or nullptr.
  LevelValue* LevelSpeed() const;
  LevelDesigner::ObjectType MyObjectType() const { return myObjectType; }

  void LevelUpWork();
  void LevelUpSpeed();

 private:
  void LevelUp(LevelValue* level, int maximum);
};

}  // namespace cs
