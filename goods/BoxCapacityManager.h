// BoxCapacityManager: keeps the capacity of a set of item boxes equal to the box-capacity stat
// of the stock level.
//
// At creation it subscribes to `boxCapacity` for its own lifetime (the subscription runs at
// once with the current level) and applies the level once more; every later change of the level
// sets each listed box's capacity, in list order, to GetStates(BoxStockCount, level) truncated
// into [0, INT_MAX], i.e. 6 + 2 × level with the default table. The boxes react to their capacity themselves.
//
// The boxes must outlive the manager's node, as every stock box and shelf does (they live as long
// as the scene). An empty entry in `boxes` is a SceneDataError at creation.
#pragma once
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"

namespace cs {

class ItemBox;
class LevelValue;

class BoxCapacityManager : public Component {
 public:
  // ---- editor-set ----
  /// The boxes whose capacity follows the level.
  std::vector<ItemBox*> boxes;
  /// The box capacity level (ObjectType::BoxStockCount).
  LevelValue* boxCapacity = nullptr;

  /// Applies box capacity level `value` to every listed box.
  void UpdateBoxCapacity(int value);

  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription _subscription;
};

}  // namespace cs
