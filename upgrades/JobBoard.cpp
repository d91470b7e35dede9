/*
 * Hooks the opening of the menu onto the stand's invite callback, with a weak handle so that a
 * call after the board is gone does nothing.
 */
#include "upgrades/JobBoard.h"

#include "upgrades/UpgradeMenu.h"

namespace cs {

void JobBoard::OnAwakeStand() {
  OnInviteWorker.Add([board = Weak<JobBoard>(this)] {
    if (board && board->menu != nullptr) board->menu->SetView(true);
  });
}

}  // namespace cs
