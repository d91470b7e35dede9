/*
 * Connects a card's buttons to its model and the model's levels back to the view. A click goes to
 * the model, the model changes a level, and the change notification repaints the card through
 * UpdateView, so the click handlers do not touch the view themselves.
 */
#include "upgrades/WorkerUpgradePresenter.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "upgrades/WorkerUpGradeModel.h"
#include "upgrades/WorkerUpGradeView.h"

namespace cs {

namespace {
// A missing level reads as 0, which the view shows as hired, since only values below 0 mean not
// hired.
int LevelOf(const LevelValue* level) { return level != nullptr ? level->Value() : 0; }
int CurrentMoney() {
  const DataStore* store = DataStore::Instance();
  return store != nullptr && store->currentMoney != nullptr ? store->currentMoney->Value() : 0;
}
}  // namespace

void WorkerUpgradePresenter::OnDestroy() {
  for (Subscription& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
}

void WorkerUpgradePresenter::Init(Node* /*addObject*/) {
  if (_isInit || model == nullptr || view == nullptr) return;
  // Set only once model and view exist, so an early Awake without them does not block a later
  // Init.
  _isInit = true;
  UpdateView();
  // The click handlers are not kept in _subscriptions, so they hold the model weakly and do
  // nothing once it is gone.
  const Weak<WorkerUpGradeModel> theModel(model);
  const auto work = [theModel] {
    if (theModel) theModel->LevelUpWork();
  };
  if (view->here != nullptr) view->here->onClick.Add(work);
  if (view->upGradeA != nullptr) view->upGradeA->onClick.Add(work);
  if (view->upGradeB != nullptr) {
    view->upGradeB->onClick.Add([theModel] {
      if (theModel) theModel->LevelUpSpeed();
    });
  }
  if (LevelValue* level = model->LevelWork()) {
    // The changed level comes from the notification, and the other one is read afresh.
    Subscription s = level->Level().SubscribeChanges([this](const int& w) { UpdateView(w, LevelOf(model->LevelSpeed())); });
    s.AddTo(GetNode()).AddTo(level->GetNode());
    _subscriptions.push_back(s);
  }
  if (LevelValue* level = model->LevelSpeed()) {
    Subscription s = level->Level().SubscribeChanges([this](const int& v) { UpdateView(LevelOf(model->LevelWork()), v); });
    s.AddTo(GetNode()).AddTo(level->GetNode());
    _subscriptions.push_back(s);
  }
}

void WorkerUpgradePresenter::UpdateView() {
  if (model == nullptr) return;
  UpdateView(LevelOf(model->LevelWork()), LevelOf(model->LevelSpeed()));
}

void WorkerUpgradePresenter::UpdateView(int levelWork, int levelSpeed) {
  if (model == nullptr || view == nullptr) return;
  view->SetViewState(levelWork, levelSpeed, CurrentMoney(), model->activeLinkObject, model->myObjectType);
}

}  // namespace cs
