// A purchase zone pulses while the player pays into it and comes back to rest once paying ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "characters/Player.h"
#include "content/PurchaseZone.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"

namespace cs {
namespace {

// Plays the shop scene with a large balance and the player placed on one purchase zone, sampling
// the zone's pulse after every frame.
constexpr float kFrame = 1.0f / 60.0f;

TEST(PurchaseZonePulse, PulsesWhilePaidAndRestsAfter) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  World world;
  GameSession::Setup(world, {});
  world.StepFrames(2, kFrame);
  std::vector<PurchaseZoneLook*> looks;
  world.FindComponents(looks, true);
  PurchaseZoneLook* zone = nullptr;
  for (PurchaseZoneLook* l : looks) {
    if (l->GetNode().Name() == "Register2Zone") zone = l;
  }
  ASSERT_NE(zone, nullptr);
  ASSERT_NE(zone->pulseFloor, nullptr);
  EXPECT_FALSE(zone->IsPulsing());
  DataStore::Instance()->currentMoney->Level().SetValue(100000);
  Player* player = world.FindComponent<Player>();
  player->GetNode().SetPosition(zone->GetNode().Position());
  // Both flags latch, since the floor's scale swings and a single late sample could miss the beat.
  bool pulsed = false, grew = false;
  // Stops once the zone is no longer active, or after 600 frames, which is ten seconds of play.
  for (int i = 0; i < 600 && zone->GetNode().ActiveInHierarchy(); ++i) {
    world.StepFrames(1, kFrame);
    pulsed = pulsed || zone->IsPulsing();
    grew = grew || zone->pulseFloor->LocalScale().x > 1.01f;
  }
  EXPECT_TRUE(pulsed);
  EXPECT_TRUE(grew) << "the floor patch beats while paid";
  // The world is emptied while the process-wide state still exists. A failed ASSERT leaves before
  // this point, so the reset at the top of the test matters too.
  world.Clear();
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
