// JobBoard: the staff job board on the shop floor — a stand that opens the upgrade menu.
//
// The board's stand is an additive object (the scene sets `isAdditiveObject`): only the player
// counts, and taking the player in starts no station game. When the player has stood on it
// through the stand's invite second, OnInviteWorker opens the menu (SetView(true)). Leaving the
// board does not close the menu. The menu must outlive the board (both live as long as the scene).
#pragma once
#include "stations/PlayerStand.h"

namespace cs {

class UpgradeMenu;

class JobBoard : public PlayerStand {
 public:
  // ---- editor-set ----
  UpgradeMenu* menu = nullptr;

  JobBoard() { hideStandPoint = true; }

 protected:
  /// Opens the menu on every invite.
  void OnAwakeStand() override;
};

}  // namespace cs
