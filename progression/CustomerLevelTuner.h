// CustomerLevelTuner: raises the customer count level as the shop grows.
//
// Whenever one of `targetValues` changes (and once per watched value at creation, since
// subscriptions run at once) it computes
//     target = trunc(sum of targetValues ÷ customerCountValue) + minCustomerLevel
//              + number of targetValuesFlag entries whose value is 0 or more
// and raises `customerCapacityValue` to it when it is higher; the level is never lowered here,
// and nothing happens once it has reached the CustomerCount maximum. Flags count from 0 on, so
// staff whose level starts at −1 (not hired) count from the moment they are hired. Changes of
// the flags alone do not trigger a tuning.
//
// Each subscription ends with the watched value's node or with this component, whichever goes
// first. The tuner reads the values through their saved holders, which it takes at
// creation, so a watched or flag value whose node is destroyed still counts with its last value
// and never leaves a dangling reference.
#pragma once
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"
#include "progression/PropertyList.h"

namespace cs {

class LevelValue;

class CustomerLevelTuner : public Component {
 public:
  // ---- editor-set ----
  /// The customer count level (ObjectType::CustomerCount), the spawning limit.
  LevelValue* customerCapacityValue = nullptr;
  /// Levels whose sum drives the customer count.
  std::vector<LevelValue*> targetValues;
  /// Flags counted into the customer count.
  std::vector<LevelValue*> targetValuesFlag;

  /// Recomputes and possibly raises the customer count level; the argument is not used.
  void CustomerLevelTune(int currentStateValue);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Subscription> _subscriptions;
  PropertyList<int>::Holder _customers;
  std::vector<PropertyList<int>::Holder> _watched;
  std::vector<PropertyList<int>::Holder> _flags;
};

}  // namespace cs
