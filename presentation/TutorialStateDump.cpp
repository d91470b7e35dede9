/*
 * Writes a snapshot of the money counter and the tutorial into the dump's JSON root. It only reads
 * the scene and the data store, and puts null where an object is absent, so a reader can tell a
 * missing part from a zero or false value. The HUD part comes first and is written even when there
 * is no tutorial.
 */
#include "presentation/TutorialStateDump.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/StateDump.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "presentation/MoneyView.h"
#include "presentation/TutorialHint.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {

void TutorialStateDump::Write(const World& world, StateDump& dump) {
  nlohmann::json& root = dump.Root();
  const MoneyView* money = world.FindComponent<MoneyView>(true);
  root["hud"] = {{"moneyShown", money != nullptr ? nlohmann::json(money->CurrentViewMoney()) : nlohmann::json(nullptr)}};

  const ArrowPresenter* presenter = world.FindComponent<ArrowPresenter>(true);
  if (presenter == nullptr) {
    root["tutorial"] = nullptr;
    return;
  }
  nlohmann::json t;
  const ArrowPresenter::Tutorial step = presenter->CurrentTutorial();
  t["step"] = std::string(ArrowPresenter::TutorialName(step));
  t["stepId"] = static_cast<int>(step);
  const DataStore* store = DataStore::Instance();
  // Null means that there is no store or no flag object; otherwise the flag's current value is
  // written.
  t["flag"] = store != nullptr && store->tutorialFlag != nullptr ? nlohmann::json(store->tutorialFlag->Value())
                                                                 : nlohmann::json(nullptr);
  const Arrow* arrow = presenter->arrow;
  const Node* target = arrow != nullptr ? arrow->Target() : nullptr;
  t["arrowTarget"] = target != nullptr ? nlohmann::json(target->Name()) : nlohmann::json(nullptr);
  const bool shown = arrow != nullptr && arrow->arrowObject != nullptr && arrow->arrowObject->ActiveInHierarchy();
  t["arrowShown"] = shown;
  // Only the x scale is reported, and 0 stands for an arrow that is not shown.
  t["arrowScale"] = shown ? arrow->arrowObject->LocalScale().x : 0.0f;
  nlohmann::json pointers = nlohmann::json::array();
  // An empty slot is written as false rather than skipped, so positions match tutorialPointers.
  // ActiveSelf reads the marker's own switch, so a hidden parent does not change the result.
  for (const Node* p : presenter->tutorialPointers) pointers.push_back(p != nullptr && p->ActiveSelf());
  t["pointers"] = std::move(pointers);
  const TutorialHint* hint = world.FindComponent<TutorialHint>(true);
  // Unlike the pointers, the hint counts as shown only when its parents are active too.
  const bool hintShown = hint != nullptr && hint->hintObject != nullptr && hint->hintObject->ActiveInHierarchy() &&
                         hint->hintText != nullptr;
  t["hint"] = hintShown ? nlohmann::json(hint->hintText->text) : nlohmann::json(nullptr);
  root["tutorial"] = std::move(t);
}

}  // namespace cs
