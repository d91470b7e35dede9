// WorkerUpgradePresenter: wires one worker card's model to its view.
//
// Init (started from the scene; its argument is not read) refreshes the card, sends clicks of the
// hire button and of A to the model's LevelUpWork and clicks of B to LevelUpSpeed, and refreshes
// the card whenever the work or the speed level changes. A change of money alone does not refresh
// it: the covers show the money of the last level change. A second Init does nothing. The
// subscriptions end with the presenter's node or the level value's node.
#pragma once
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"

namespace cs {

class Node;
class WorkerUpGradeModel;
class WorkerUpGradeView;

class WorkerUpgradePresenter : public Component {
 public:
  // ---- editor-set ----
  WorkerUpGradeModel* model = nullptr;
  WorkerUpGradeView* view = nullptr;

  void Init(Node* addObject);
  /// A card built with its model and view starts itself once the scene wakes (after the level
  /// values are bound); a card without them waits for Init.
  void Awake() override { Init(nullptr); }
  /// Refreshes the card from the model's levels and the current money.
  void UpdateView();

  void OnDestroy() override;

 private:
  void UpdateView(int levelWork, int levelSpeed);

  bool _isInit = false;
  std::vector<Subscription> _subscriptions;
};

}  // namespace cs
