// The upgrade tests' tiny shop: a device store that survives restarts, a world with physics,
// the saved level values under their manager with the data store, and the player (a capsule that
// the tests place by hand). Frames are 0.02 s: one physics step each.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/Player.h"
#include "goods/ItemBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"

namespace cs::test {

constexpr float kFrame = 0.02f;

class UpgradeScene : public ::testing::Test {
 protected:
  UpgradeScene() { StartProcess(); }
  ~UpgradeScene() override {
    if (world) world->Clear();
    world.reset();
    ProcessContext::Reset();
  }

  /// A fresh process and world on the same device store (a restart when called again).
  void StartProcess() {
    if (world) world->Clear();
    world.reset();
    ProcessContext::Reset();
    Settings::Install(store);
    LevelDesigner::SetInstance(table);
    world = std::make_unique<World>();
    world->AddSystem<PhysicsWorld>();
    levels = &world->NewNode("Levels");
    manager = &levels->AddComponent<LevelValueManager>();
    money = &AddLevel("Money", startMoney);
    dataStore = &levels->AddComponent<DataStore>();
    dataStore->currentMoney = money;
    player = nullptr;
  }

  /// A saved level value, in list order after the money.
  LevelValue& AddLevel(const std::string& name, int defaultValue) {
    Node& n = world->NewNode(name, levels);
    auto& v = n.AddComponent<LevelValue>();
    v.sampleName = name;
    v.defaultValue = defaultValue;
    manager->levelValues.push_back(&v);
    return v;
  }
  /// Binds the level values (spawns their tree).
  void SpawnLevels() { world->Spawn(*levels); }

  /// The player, out of its steering mode so that the tests set `isMoved` themselves.
  Player& MakePlayer(glm::vec3 at = kAway) {
    Node& root = world->NewNode("Player");
    root.SetTag("Player");
    root.SetPosition(at);
    auto& body = root.AddComponent<CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.6f;
    auto& p = root.AddComponent<Player>();
    p.col = &body;
    p.myBox = &world->NewNode("Carried", &root).AddComponent<ItemBox>();
    world->Spawn(root);
    p.ChangeMode(Worker::Mode::Idle);  // not a mode of the player's: nothing steers it
    player = &p;
    return p;
  }

  void Step(int frames = 1) { world->StepFrames(frames, kFrame); }
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
  void MoveTo(glm::vec3 at) {
    player->GetNode().SetPosition(at);
    Step();
  }

  static constexpr glm::vec3 kAway{0, 0, -20};

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  std::shared_ptr<LevelDesigner> table = std::make_shared<LevelDesigner>();
  int startMoney = 0;
  std::unique_ptr<World> world;
  Node* levels = nullptr;
  LevelValueManager* manager = nullptr;
  LevelValue* money = nullptr;
  DataStore* dataStore = nullptr;
  Player* player = nullptr;
};

}  // namespace cs::test
