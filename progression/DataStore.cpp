#include "progression/DataStore.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/context/ProcessContext.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "progression/SaveManager.h"

namespace cs {

namespace {

struct DataStoreState {
  std::vector<Weak<DataStore>> live;  // in the order they set up
};

DataStoreState& State() { return ProcessContext::Current().Get<DataStoreState>(); }

}  // namespace

DataStore* DataStore::Instance() {
  auto& live = State().live;
  std::erase_if(live, [](const Weak<DataStore>& d) { return !d; });
  return live.empty() ? nullptr : live.front().Get();
}

void DataStore::Awake() {
  State().live.emplace_back(this);
  // Every scene has a data store, so loading the tuning table here makes broken content stop
  // the game as the scene starts rather than at the first purchase.
  (void)LevelDesigner::Instance();
}

void DataStore::OnDestroy() {
  std::erase_if(State().live, [this](const Weak<DataStore>& d) { return !d || d.Get() == this; });
}

int DataStore::CustomerPriceRate() const {
  if (customerPriceRate == nullptr) {
    throw std::logic_error("DataStore on \"" + GetNode().Name() + "\": customerPriceRate is not set");
  }
  // The stat is a float; a level only an edited save reaches puts it past the int range.
  return LevelDesigner::TruncateToCount(
      LevelDesigner::Instance().GetStates(LevelDesigner::ObjectType::CustomerPriceRate, customerPriceRate->Value()));
}

std::map<std::string, const DataStore*> DataStore::CreateDictionaryData() const {
  return {{SaveManager::GetLogString(), this}};
}

}  // namespace cs
