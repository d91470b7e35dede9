// UpgradeButtonPool: hands out pre-made worker cards of two templates.
//
// GetUI(prefab) removes and returns the first ready card of `uisA` when `prefab` is `samplePrefabA`,
// of `uisB` when it is `samplePrefabB`; none when that list is empty or the prefab is neither.
// Cards are not given back.
#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class WorkerUpGradeView;

class UpgradeButtonPool : public Component {
 public:
  // ---- editor-set ----
  WorkerUpGradeView* samplePrefabA = nullptr;
  WorkerUpGradeView* samplePrefabB = nullptr;
  std::vector<WorkerUpGradeView*> uisA;
  std::vector<WorkerUpGradeView*> uisB;

  WorkerUpGradeView* GetUI(const WorkerUpGradeView* targetPrefab);
};

}  // namespace cs
