// WorkerUpGradeView: one worker card — a hire button, and once hired two upgrade buttons (A the
// work level, B the speed level), each with its price, a cover while the money is short and an
// end cover at the maximum.
//
// SetViewState(levelWork, levelSpeed, money, linkObject, objectType), in this order:
//   the card's own node follows `linkObject`'s own active flag (when there is one);
//   prices: hire and A show GetBuffPrice(levelWork), B GetBuffPrice(levelSpeed), both of the row
//   `objectType`; the maxima are the table's levelMaxBack and levelMaxBackSpeed whatever the row;
//   end covers: A at levelWork >= max, B at levelSpeed >= max;
//   buttons: hire while levelWork < 0, A while 0 <= levelWork < max, B while levelWork >= 0 and
//   levelSpeed < max;
//   covers: over a shown button below its maximum while the money is short of its price;
//   interactable: below its maximum and not covered.
// Every widget is optional. Numbers are plain decimal integers.
#pragma once
#include "platform/scene/Component.h"
#include "progression/LevelDesigner.h"

namespace cs {

class Button;
class Node;
class Text;

class WorkerUpGradeView : public Component {
 public:
  // ---- editor-set ----
  Button* here = nullptr;
  Text* herePrice = nullptr;
  Node* hereCover = nullptr;
  Button* upGradeA = nullptr;
  Text* upGradeAPrice = nullptr;
  Node* upGradeACover = nullptr;
  Node* endCoverA = nullptr;
  Button* upGradeB = nullptr;
  Text* upGradeBPrice = nullptr;
  Node* upGradeBCover = nullptr;
  Node* endCoverB = nullptr;

  Button* HereButton() const { return here; }
  Button* UpgradeButtonA() const { return upGradeA; }
  Button* UpgradeButtonB() const { return upGradeB; }

  void SetViewState(int levelWork, int levelSpeed, int money, Node* linkObject, LevelDesigner::ObjectType objectType);
};

}  // namespace cs
