/*
 * Raises the customer count level from the sum of the watched levels and the number of flags at 0
 * or more. Set-up checks the references, takes the shared holders and only then subscribes,
 * because each subscription runs the tuning at once and the tuning reads those holders. The values
 * must already be bound by the level-value manager by then.
 */
#include "progression/CustomerLevelTuner.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/scene/Node.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"

namespace cs {

namespace {

void RequireAll(const Node& node, const char* field, const std::vector<LevelValue*>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == nullptr) {
      throw SceneDataError("CustomerLevelTuner on \"" + node.Name() + "\": " + field + "[" + std::to_string(i) +
                           "] is empty");
    }
  }
}

}  // namespace

void CustomerLevelTuner::Awake() {
  const Node& node = GetNode();
  if (customerCapacityValue == nullptr) {
    throw SceneDataError("CustomerLevelTuner on \"" + node.Name() + "\": customerCapacityValue is not set");
  }
  RequireAll(node, "targetValues", targetValues);
  RequireAll(node, "targetValuesFlag", targetValuesFlag);
  // Level() throws a clear error for a value its manager has not bound.
  (void)customerCapacityValue->Level();
  _customers = customerCapacityValue->LevelHolder();
  _watched.clear();
  _flags.clear();
  for (const LevelValue* watched : targetValues) {
    (void)watched->Level();
    _watched.push_back(watched->LevelHolder());
  }
  for (const LevelValue* flag : targetValuesFlag) {
    (void)flag->Level();
    _flags.push_back(flag->LevelHolder());
  }
  // Must stay after the loops above: the first Subscribe call already runs CustomerLevelTune,
  // which would otherwise sum a half-filled list and raise the level from it.
  for (LevelValue* watched : targetValues) {
    _subscriptions.push_back(watched->Subscribe([this](int value) { CustomerLevelTune(value); }));
    _subscriptions.back().AddTo(watched->GetNode());
  }
}

void CustomerLevelTuner::OnDestroy() {
  for (Subscription& subscription : _subscriptions) subscription.Dispose();
  _subscriptions.clear();
}

void CustomerLevelTuner::CustomerLevelTune(int /*currentStateValue*/) {
  const LevelDesigner& table = LevelDesigner::Instance();
  const int current = _customers->Value();
  if (table.IsLevelMax(current, LevelDesigner::ObjectType::CustomerCount)) return;

  float sum = 0.0f;
  for (const auto& watched : _watched) sum += static_cast<float>(watched->Value());
  // With watched levels adding up to 27 and a divisor of 10, this gives 2; a minimum of 3 and two
  // counting flags then make the target 7.
  const int part = LevelDesigner::TruncateToCount(sum / static_cast<float>(table.customerCountValue));
  const auto flags = std::count_if(_flags.begin(), _flags.end(), [](const auto& flag) { return flag->Value() >= 0; });
  // The sum is 64-bit because part can already be INT_MAX, and adding to it as an int would
  // overflow.
  const std::int64_t target = static_cast<std::int64_t>(part) + table.minCustomerLevel + flags;
  // The level never passes the table's maximum: a grown shop would otherwise save a level that
  // the next start has to clamp back.
  const std::int64_t reachable = std::min<std::int64_t>(target, table.LevelMax(LevelDesigner::ObjectType::CustomerCount));
  if (current < reachable) _customers->SetValue(static_cast<int>(reachable));
}

}  // namespace cs
