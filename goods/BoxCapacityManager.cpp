/*
 * Copies the level-dependent capacity to the listed boxes, once in Awake and again on each level
 * change.
 */
#include "goods/BoxCapacityManager.h"

#include <string>

#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"

namespace cs {

void BoxCapacityManager::Awake() {
  if (boxCapacity == nullptr) {
    throw SceneDataError("BoxCapacityManager on \"" + GetNode().Name() + "\": boxCapacity is not set");
  }
  // All entries are checked before subscribing, because UpdateBoxCapacity dereferences them
  // unchecked.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i] == nullptr) {
      throw SceneDataError("BoxCapacityManager on \"" + GetNode().Name() + "\": boxes[" + std::to_string(i) +
                           "] is empty");
    }
  }
  _subscription = boxCapacity->Subscribe([this](int value) { UpdateBoxCapacity(value); });
  UpdateBoxCapacity(boxCapacity->Value());
}

// The subscribed callback captures a raw this, so it must not outlive the component.
void BoxCapacityManager::OnDestroy() { _subscription.Dispose(); }

// With the default table, level 2 gives 6 + 2 × 2 = 10 for each box.
void BoxCapacityManager::UpdateBoxCapacity(int value) {
  const int capacity = LevelDesigner::TruncateToCount(
      LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::BoxStockCount, value));
  for (ItemBox* box : boxes) box->maxItemCount.SetValue(capacity);
}

}  // namespace cs
