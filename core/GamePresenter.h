// GamePresenter: the game root. At its creation it sets up the shop's managers in one fixed order
// (register, shelves, stock boxes, additions, staff, shoppers, upgrade menu, in-game view) and
// wires the station-game signals: the back button ends the player's game; a starting game switches
// the UI view, then hides the menu button; an ending game shows the button, then switches the view.
//
// Its nine references are scene data set before it is spawned; an empty one skips every step that
// needs it. Listeners reach scene objects only while they live. The level values must be bound
// first (the level-value manager's earlier execution order sees to it).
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
