// LevelUpButtonModel: what one level-up button sells — the next level of one saved level value,
// priced and described by one row of the tuning table. A plain record edited inside the button.
//
// A negative level means the thing is not there yet (staff not hired). The offer is shown only
// while `linkObject` is active (or, with `reverseLinkFlag`, only while it is inactive); without a
// link node it is always shown (or, reversed, never).
#pragma once
#include "progression/LevelDesigner.h"

namespace cs {

class LevelValue;
class Node;

struct LevelUpButtonModel {
  /// The saved level this button raises; absent: the button is inert.
  LevelValue* level = nullptr;
  LevelDesigner::ObjectType myObjectType = LevelDesigner::ObjectType::BackWork1;
  Node* linkObject = nullptr;
  bool reverseLinkFlag = false;

  /// Adds 1 to the level.
  void LevelUp();
};

}  // namespace cs
