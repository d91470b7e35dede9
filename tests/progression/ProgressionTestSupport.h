// Shared fixtures of the progression tests: a fresh process context over one in-memory device
// store, a recording analytics SDK, and a tiny scene of level values under a manager.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/sdk/Sdks.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"

namespace cs::test {

/// Records design events with the game time at which they were sent.
class RecordingAnalytics : public AnalyticsSdkBackend {
 public:
  struct Event {
    std::string id;
    float value;
    double time;
  };

  void Initialize() override {}
  void NewDesignEvent(const std::string& eventId, float value) override {
    events.push_back({eventId, value, clock ? clock() : 0.0});
  }
  void RequestTrackingAuthorization(std::function<void(int)> listener) override { listener(3); }

  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const Event& e : events) ids.push_back(e.id);
    return ids;
  }

  std::vector<Event> events;
  std::function<double()> clock;
};

/// Each test starts as a fresh process on a fresh device; StartProcess() simulates a restart on
/// the same device (the store is kept, everything else starts from nothing), NewDevice() a fresh
/// install.
class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override { StartProcess(); }
  void TearDown() override { ProcessContext::Reset(); }

  void StartProcess() {
    ProcessContext::Reset();
    Settings::Install(store);
    analytics = std::make_shared<RecordingAnalytics>();
    Sdks sdks;
    sdks.analytics = analytics;
    Sdks::Install(sdks);
  }

  void NewDevice() {
    store = std::make_shared<MemorySettingsStore>();
    StartProcess();
  }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  std::shared_ptr<RecordingAnalytics> analytics;
};

/// A built tree: a manager on the root and one child node per level value, in list order.
class LevelScene {
 public:
  explicit LevelScene(World& world) : _world(world), _root(world.NewNode("Scene")) {
    manager = &_root.AddComponent<LevelValueManager>();
  }

  LevelValue& Add(const std::string& name, int defaultValue = 0) {
    Node& node = _world.NewNode(name, &_root);
    auto& value = node.AddComponent<LevelValue>();
    value.sampleName = name;
    value.defaultValue = defaultValue;
    manager->levelValues.push_back(&value);
    return value;
  }
  /// A node for other components of the scene (they set up after the manager).
  Node& NewChild(const std::string& name) { return _world.NewNode(name, &_root); }

  Node& Spawn() { return _world.Spawn(_root); }
  Node& Root() { return _root; }

  LevelValueManager* manager = nullptr;

 private:
  World& _world;
  Node& _root;
};

}  // namespace cs::test
