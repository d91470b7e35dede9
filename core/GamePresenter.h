// GamePresenter: the game root that brings the shop's own logic up.
//
// At its creation (Awake) it sets up the shop's managers in one fixed order — register manager,
// shelves manager, stock-box manager, additions manager, staff manager, shopper manager,
// upgrade menu, in-game view — handing each the references it needs, and then connects the
// station-game signals: the back button ends the player's station game; a starting game
// switches the UI view first and hides the upgrade menu's button second; an ending game brings
// the button back first and switches the UI view second. After that the root holds no state and
// offers nothing to call.
//
// The nine references are scene data, set by the scene builder before the root is spawned.
// Managers are reached through the small set-up interfaces of core/, so each manager plugs in by
// deriving from its interface. A reference left empty is skipped (its step, and every wiring
// step that needs it); the shipped scene sets all nine. The level values must be bound before
// the root wakes (the level-value manager's earlier execution order sees to it).
//
// The wiring calls a scene object only while it lives, so a listener never reaches a destroyed
// player, view or menu.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class ShelvesManagerSetup;
class CustomerManagerSetup;
class WorkerManagerSetup;
class RegisterManagerSetup;
class AdditiveManagerSetup;
class StockBoxManagerSetup;
class StationGamePlayer;
class UIView;
class UpgradeMenuSetup;

class GamePresenter : public Component {
 public:
  // ---- editor-set ----
  ShelvesManagerSetup* shelvesManager = nullptr;
  CustomerManagerSetup* customerManager = nullptr;
  WorkerManagerSetup* workerManager = nullptr;
  RegisterManagerSetup* registerManager = nullptr;
  AdditiveManagerSetup* additiveManager = nullptr;
  StockBoxManagerSetup* stockBoxManager = nullptr;
  StationGamePlayer* player = nullptr;
  UIView* uiView = nullptr;
  UpgradeMenuSetup* upgradeMenu = nullptr;

  void Awake() override;

 private:
  void InitManagers();
  void WireStationGame();
};

}  // namespace cs
