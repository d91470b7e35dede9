/*
 * Runs setup on whichever managers are present, then connects the player's start and end signals
 * with the view and the menu. Setup comes first in Awake, so every Init has returned before a
 * listener is added here. The listeners capture small Target copies by value instead of this
 * component, so they do not depend on it staying alive.
 */
#include "core/GamePresenter.h"

#include "core/AdditiveManagerSetup.h"
#include "core/CustomerManagerSetup.h"
#include "core/RegisterManagerSetup.h"
#include "core/ShelvesManagerSetup.h"
#include "core/StationGamePlayer.h"
#include "core/StockBoxManagerSetup.h"
#include "core/UIView.h"
#include "core/UpgradeMenuSetup.h"
#include "core/WorkerManagerSetup.h"

namespace cs {

namespace {
// A target that a listener calls later. A scene object is reached only while it lives; anything
// else (a plain object owned elsewhere) is taken as it is.
template <class T>
class Target {
 public:
  // _watched is computed from _life, so _life must stay declared before it.
  explicit Target(T* target) : _target(target), _life(dynamic_cast<Object*>(target)), _watched(_life.Get() != nullptr) {}
  // An empty _life alone is ambiguous: the object was destroyed, or the target never was an
  // Object. _watched tells them apart, and only the first case turns into nullptr.
  T* Get() const { return (!_watched || _life) ? _target : nullptr; }

 private:
  T* _target;
  Weak<Object> _life;
  bool _watched;
};
}  // namespace

void GamePresenter::Awake() {
  InitManagers();
  WireStationGame();
}

void GamePresenter::InitManagers() {
  if (registerManager != nullptr) registerManager->Init();
  if (shelvesManager != nullptr) shelvesManager->Init(registerManager, stockBoxManager, workerManager, customerManager);
  if (stockBoxManager != nullptr) stockBoxManager->Init();
  if (additiveManager != nullptr) additiveManager->Init(upgradeMenu);
  if (workerManager != nullptr) workerManager->Init(registerManager, stockBoxManager, shelvesManager, customerManager);
  if (customerManager != nullptr) customerManager->Init(registerManager, stockBoxManager, shelvesManager, workerManager);
  if (upgradeMenu != nullptr) upgradeMenu->Init();
  if (uiView != nullptr) uiView->Init();
}

void GamePresenter::WireStationGame() {
  if (player == nullptr) return;
  const Target<StationGamePlayer> thePlayer(player);
  const Target<UIView> view(uiView);
  const Target<UpgradeMenuSetup> menu(upgradeMenu);

  if (uiView != nullptr) {
    uiView->OnBackButton.Add([thePlayer] {
      if (auto* p = thePlayer.Get()) p->GameEnd();
    });
    player->OnGameStart.Add([view] {
      if (auto* v = view.Get()) v->GameStart();
    });
  }
  if (upgradeMenu != nullptr) {
    player->OnGameStart.Add([menu] {
      if (auto* m = menu.Get()) m->SetViewEnable(false);
    });
    player->OnGameEnd.Add([menu] {
      if (auto* m = menu.Get()) m->SetViewEnable(true);
    });
  }
  // Kept apart from the uiView block above so that the view's end listener is added after the
  // menu's.
  if (uiView != nullptr) {
    player->OnGameEnd.Add([view] {
      if (auto* v = view.Get()) v->GameEnd();
    });
  }
}

}  // namespace cs
