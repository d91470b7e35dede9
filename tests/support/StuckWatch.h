// StuckWatch: the soaks' check of the stuck rule (a destination not reached and no move for 10 s).
// Once a second of frames it asks every active character whether it is stuck and keeps the first
// 20 reports (name, mode, place, game time). The list of characters is looked up afresh every 10 s,
// since shoppers come from a pool that grows.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "characters/Human.h"
#include "platform/scene/World.h"

namespace cs::test {

class StuckWatch {
 public:
  /// Call once per frame with the frame's number (from 1); looks on every 60th. True when this
  /// call made the first report.
  bool Check(World& world, long long frame) {
    if (frame % 60 != 0) return false;
    if (frame % 600 == 0 || _characters.empty()) {
      _characters.clear();
      world.FindComponents(_characters, false);
    }
    const bool none = reports.empty();
    for (const Human* h : _characters) {
      if (!h->GetNode().ActiveInHierarchy() || !h->IsStuck() || reports.size() >= 20) continue;
      const glm::vec3 p = h->GetNode().Position();
      reports.push_back(h->GetNode().Name() + " mode " + std::to_string(h->CurrentModeId()) + " at (" + std::to_string(p.x) +
                        ", " + std::to_string(p.z) + ") t=" + std::to_string(world.Time()));
    }
    return none && !reports.empty();
  }

  std::vector<std::string> reports;

 private:
  std::vector<Human*> _characters;
};

}  // namespace cs::test
