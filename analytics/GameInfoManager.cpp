/*
 * Turns scene progress into publisher events. Level and money are read from the scene's DataStore
 * at the moment of each call, and the once-only start flag lives in the process context, so it
 * outlasts the component. Success() is the one event that also writes back to the store.
 */
#include "analytics/GameInfoManager.h"

#include <limits>
#include <stdexcept>

#include "platform/context/ProcessContext.h"
#include "platform/scene/Node.h"
#include "platform/sdk/Sdks.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {
struct GameInfoState {
  bool oneFlag = false;
};

int NextLevel(int level) { return level == std::numeric_limits<int>::max() ? level : level + 1; }

// Covers both a missing value object and one not yet bound; the field name goes into the error
// text.
int Read(const LevelValue* value, const char* field) {
  if (value == nullptr || !value->IsBound()) {
    throw std::logic_error(std::string("GameInfoManager: DataStore.") + field + " is not set up");
  }
  return value->Value();
}
}  // namespace

bool GameInfoManager::oneFlag() { return ProcessContext::Current().Get<GameInfoState>().oneFlag; }

DataStore& GameInfoManager::Store() {
  DataStore* store = DataStore::Instance();
  if (store == nullptr) throw std::logic_error("GameInfoManager: the scene has no DataStore");
  return *store;
}

int GameInfoManager::CurrentLevel() const { return Read(Store().currentLevel, "currentLevel"); }

int GameInfoManager::ViewLevel() const { return NextLevel(CurrentLevel()); }

int GameInfoManager::Money() const { return Read(Store().currentMoney, "currentMoney"); }

void GameInfoManager::Awake() {
  auto& state = ProcessContext::Current().Get<GameInfoState>();
  if (state.oneFlag) return;
  // Set before the send, so a GameStart that throws is not tried again by a later component.
  state.oneFlag = true;
  Sdks::Current().publisher->GameStart();
}

void GameInfoManager::LevelStart() { Sdks::Current().publisher->LevelStart(ViewLevel(), Attempt(), std::nullopt); }

void GameInfoManager::Success() {
  DataStore& store = Store();
  // The SDK takes text values; the data store stands in by its node's name.
  std::map<std::string, std::string> data;
  for (const auto& [key, owner] : store.CreateDictionaryData()) {
    data.emplace(key, owner != nullptr ? owner->GetNode().Name() : std::string());
  }
  // The level is read once and used for both the event and the save: a saved 4 is reported as 5
  // and then stored as 5. This read also proves currentLevel is set before it is written below,
  // and a throw from Money() leaves the saved level unchanged.
  const int level = CurrentLevel();
  Sdks::Current().publisher->LevelComplete(NextLevel(level), Attempt(), Money(), data);
  store.currentLevel->SetValue(NextLevel(level));
}

void GameInfoManager::LevelFailed() { Sdks::Current().publisher->LevelFail(ViewLevel(), Attempt(), Money()); }

void GameInfoManager::LevelRestart() { Sdks::Current().publisher->LevelRestart(ViewLevel(), Attempt(), Money()); }

}  // namespace cs
