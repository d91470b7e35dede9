/*
 * Serves ready cards from two lists, picked by comparing prefab pointers; a served card leaves its
 * list.
 */
#include "upgrades/UpgradeButtonPool.h"

namespace cs {

namespace {
WorkerUpGradeView* TakeFirst(std::vector<WorkerUpGradeView*>& cards) {
  if (cards.empty()) return nullptr;
  WorkerUpGradeView* card = cards.front();
  cards.erase(cards.begin());
  return card;
}
}  // namespace

WorkerUpGradeView* UpgradeButtonPool::GetUI(const WorkerUpGradeView* targetPrefab) {
  if (targetPrefab == nullptr) return nullptr;
  // When both samples are the same prefab, uisB takes over once uisA is empty.
  if (targetPrefab == samplePrefabA && !uisA.empty()) return TakeFirst(uisA);
  if (targetPrefab == samplePrefabB && !uisB.empty()) return TakeFirst(uisB);
  return nullptr;
}

}  // namespace cs
