/*
 * Connects one saved level and the purse to a buy button. Init registers the click handler and
 * subscribes to the level, the money and the link node's state, and each of these leads to
 * UpdateView, which recomputes everything from the level and money rather than keeping a copy. A
 * click goes through LevelUp, which only changes the two saved values; the repaint comes back
 * through the subscriptions.
 */
#include "upgrades/LevelUpButton.h"

#include "platform/scene/Node.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {
LevelValue* Purse() {
  DataStore* store = DataStore::Instance();
  return store != nullptr ? store->currentMoney : nullptr;
}
}  // namespace

void LevelUpButton::Awake() { Init(); }

void LevelUpButton::OnDestroy() {
  for (Subscription& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
}

// Without a purse the player counts as having 0, so an offer with a positive price shows as too
// expensive.
int LevelUpButton::CurrentMoney() const {
  const LevelValue* purse = Purse();
  return purse != nullptr ? purse->Value() : 0;
}

void LevelUpButton::Init() {
  if (_isInit) return;
  // Set even when the level is missing, so a level assigned after the first Init is not picked up
  // by a later call.
  _isInit = true;
  if (model.level == nullptr) return;
  view.AddButtonEvents([this] { LevelUp(); });

  Node& levelNode = model.level->GetNode();
  Subscription onLevel = model.level->Level().Subscribe([this](const int& level) { UpdateView(level, CurrentMoney()); });
  // The handle is tied to the level's node and also kept in the list, so whichever of the level's
  // node and this button is destroyed first ends the listener, which captures `this`.
  onLevel.AddTo(levelNode);
  _subscriptions.push_back(onLevel);

  DataStore* store = DataStore::Instance();
  if (LevelValue* purse = Purse()) {
    Subscription onMoney = purse->Level().Subscribe([this](const int& money) { UpdateView(model.level->Value(), money); });
    onMoney.AddTo(levelNode);
    _subscriptions.push_back(onMoney);
  }
  if (model.linkObject != nullptr) {
    for (Signal* stream : {&model.linkObject->EnabledStream(), &model.linkObject->DisabledStream()}) {
      // The link's state is read afresh in GetViewProperties, so the same handler serves both
      // enabling and disabling.
      Subscription s = stream->Subscribe([this] { UpdateView(); });
      s.AddTo(levelNode).AddTo(*model.linkObject);
      if (store != nullptr) s.AddTo(store->GetNode());
      _subscriptions.push_back(s);
    }
  }
  UpdateView();
}

void LevelUpButton::LevelUp() {
  LevelValue* purse = Purse();
  if (model.level == nullptr || purse == nullptr) return;
  const int level = model.level->Value();
  const LevelDesigner& table = LevelDesigner::Instance();
  const int price = table.GetBuffPrice(level, model.myObjectType);
  // The faces are clickable only when this holds; a click from code must not get round it.
  if (purse->Value() < price || price < 0 || table.IsLevelMax(level, model.myObjectType)) return;
  // Paying comes first and each write triggers its own refresh. With 250 in the purse and a price
  // of 100, the view is first drawn at the old level with 150 and then at the new level with 150,
  // so the last drawing is the right one.
  purse->SetValue(purse->Value() - price);
  model.LevelUp();
}

LevelUpButton::ViewProperties LevelUpButton::GetViewProperties(int level, int money) const {
  const LevelDesigner& table = LevelDesigner::Instance();
  ViewProperties p;
  p.price = table.GetBuffPrice(level, model.myObjectType);
  p.isLevelMax = table.IsLevelMax(level, model.myObjectType);
  p.isFailed = money < p.price;
  p.isEmpty = level < 0;
  const bool linked = model.linkObject == nullptr || model.linkObject->ActiveSelf();
  // Works as an exclusive or: an active link with the reverse flag set gives false, an inactive
  // link with it set gives true.
  p.isEnable = linked != model.reverseLinkFlag;
  return p;
}

void LevelUpButton::UpdateView() {
  if (model.level == nullptr) return;
  UpdateView(model.level->Value(), CurrentMoney());
}

void LevelUpButton::UpdateView(int level, int money) {
  const ViewProperties p = GetViewProperties(level, money);
  IsAnyActive.SetValue(p.isEnable && !p.isLevelMax && !p.isFailed);
  const int states = LevelDesigner::TruncateToInt(LevelDesigner::Instance().GetStates(model.myObjectType, level));
  view.SetViewState(p.price, p.isLevelMax, p.isFailed, p.isEmpty, p.isEnable, states);
}

}  // namespace cs
