/*
 * Checks the whole list for gaps before it touches any addition, then brings all additions to
 * their saved state pass by pass.
 */
#include "upgrades/AdditiveManager.h"

#include <string>

#include "platform/scene/Node.h"
#include "progression/SceneDataError.h"
#include "upgrades/AdditiveObject.h"

namespace cs {

void AdditiveManager::Init(UpgradeMenuSetup* /*upgradeMenu*/) {
  for (std::size_t i = 0; i < additives.size(); ++i) {
    if (additives[i] == nullptr) {
      throw SceneDataError("AdditiveManager on \"" + GetNode().Name() + "\": additives[" + std::to_string(i) +
                           "] is empty");
    }
  }
  for (AdditiveObject* a : additives) a->Hide();
  for (std::size_t i = 0; i < additives.size(); ++i) additives[i]->Init("Additive_" + std::to_string(i));
  // Needs its own pass: a bought addition's Init shows its successor's zone, even when that
  // successor is bought and was initialised earlier in the list. This hides such zones again.
  for (AdditiveObject* a : additives) a->UpdateView();
}

}  // namespace cs
