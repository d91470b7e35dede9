/*
 * Buys levels for one worker: both public purchases pass their level and its maximum to LevelUp,
 * which does the checks and the payment.
 */
#include "upgrades/WorkerUpGradeModel.h"

#include "characters/Worker.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

LevelValue* WorkerUpGradeModel::LevelWork() const { return targetWorker != nullptr ? targetWorker->LevelWork : nullptr; }
LevelValue* WorkerUpGradeModel::LevelSpeed() const {
  return targetWorker != nullptr ? targetWorker->LevelSpeed : nullptr;
}

void WorkerUpGradeModel::LevelUpWork() { LevelUp(LevelWork(), LevelDesigner::Instance().levelMaxBack); }
void WorkerUpGradeModel::LevelUpSpeed() { LevelUp(LevelSpeed(), LevelDesigner::Instance().levelMaxBackSpeed); }

void WorkerUpGradeModel::LevelUp(LevelValue* level, int maximum) {
  DataStore* store = DataStore::Instance();
  if (level == nullptr || store == nullptr || store->currentMoney == nullptr) return;
  LevelValue& purse = *store->currentMoney;
  const int price = LevelDesigner::Instance().GetBuffPrice(level->Value(), myObjectType);
  // A negative price would add money, so it is refused. At price 50 a purse of 50 passes and ends
  // at 0.
  if (purse.Value() < price || price < 0 || level->Value() >= maximum) return;
  // Paid before the level rises, because the presenter's refresh on a level change reads the money
  // and must see the reduced purse.
  purse.SetValue(purse.Value() - price);
  level->SetValue(level->Value() + 1);
}

}  // namespace cs
