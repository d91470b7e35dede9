#include "goods/TruckBox.h"

#include <algorithm>
#include <cmath>

#include "core/PoolManager.h"
#include "platform/scene/Node.h"

namespace cs {

void TruckBox::Reload(std::span<Item* const> items) {
  // Leftovers from a trip that ended in the pool would make the box deliver more than it was given.
  while (MyItemCount() > 0) {
    if (Item* stale = ItemPop()) PoolManager::RePool(*stale);
  }
  for (Item* piece : items) {
    if (piece == nullptr) continue;
    piece->GetNode().SetLocalScale(glm::vec3(PieceScale));
    StackItem(piece, nullptr);
  }
}

void TruckBox::SetPlayTime(float normalizeTime) {
  const float t = std::isnan(normalizeTime) ? 0.0f : std::clamp(normalizeTime, 0.0f, 1.0f);
  animator.SetFloat(AnimationIDTime, t);
}

void TruckBox::Open() { animator.SetTrigger(AnimationIDOpen); }

}  // namespace cs
