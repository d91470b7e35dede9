/*
 * Raises the bound level by one, so hiring is simply the step from -1 to 0.
 */
#include "upgrades/LevelUpButtonModel.h"

#include "progression/LevelValue.h"

namespace cs {

void LevelUpButtonModel::LevelUp() {
  if (level != nullptr) level->SetValue(level->Value() + 1);
}

}  // namespace cs
