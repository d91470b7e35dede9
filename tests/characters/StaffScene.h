// The staff tests' tiny shop: the station scene (floor, navigation mesh, unpacking station at the
// origin with its queues, three stock boxes, goods templates) plus what staff walk between —
// stock boxes with trigger areas west of the station, shelves to the south, the stock-box and
// shelves managers — and a game root that runs the staff manager's Init. Staff stand by to the
// east. Frames are 0.02 s.
#pragma once
#include <string>
#include <vector>

#include "characters/AIWorker.h"
#include "characters/WorkerManager.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBoxManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "progression/LevelValue.h"
#include "stations/StationScene.h"

namespace cs::test {

/// A staff member with its protected parts readable.
class Staff : public AIWorker {
 public:
  using AIWorker::IsNavGoal;
  using AIWorker::StandbyPosition;
};

/// Distance on the ground (x, z).
inline float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// Opens the station scene's worker body builder to the staff helpers below.
struct StationBodies : StationScene {
  using StationScene::AddBody;
};

/// A staff member standing by at `at`: agent, body, carried box of `capacity` and gauge.
inline Staff& MakeStaffMember(World& world, const std::string& name, Worker::Type type, glm::vec3 at,
                              LevelValue* work = nullptr, int capacity = 3) {
  Node& root = world.NewNode(name);
  root.SetPosition(at);
  root.AddComponent<NavMeshAgent>().acceleration = 40.0f;
  auto& w = root.AddComponent<Staff>();
  w.myType = type;
  w.LevelWork = work;
  StationBodies::AddBody(w, root);
  w.myBox->maxItemCount.SetValue(capacity);
  world.Spawn(root);
  return w;
}

class StaffScene : public StationScene {
 protected:
  static constexpr glm::vec3 kStandby{8, 0, -4};

  StaffScene() {
    table->getItemSpeed = 4.0f;
    for (int k = 0; k < kGoodsKinds; ++k) {
      StockBox& s = *stocks[k];
      s.GetNode().SetPosition(StockAt(k));
      auto& area = s.GetNode().AddComponent<BoxCollider>();
      area.isTrigger = true;
      area.center = {0, 1, 0};
      area.size = {2, 2, 2};
      s.myEventArea = &world.CreateNode("EventArea", &s.GetNode());
      s.maxItemCount.SetValue(stockCapacity);
    }
    for (int k = 0; k < kGoodsKinds; ++k) shelves[k] = &MakeShelf(k);
  }

  static glm::vec3 StockAt(int kind) { return {-8, 0, -2.0f - 3.0f * static_cast<float>(kind)}; }
  static glm::vec3 ShelfAt(int kind) { return {-4.0f + 4.0f * static_cast<float>(kind), 0, -12}; }

  ItemShelves& MakeShelf(int kind) {
    Node& root = world.NewNode("Shelf" + KindName(kind));
    root.SetPosition(ShelfAt(kind));
    auto& shelf = root.AddComponent<ItemShelves>();
    shelf.myID = kind;
    shelf.maxItemCount.SetValue(shelfCapacity);
    for (int i = 0; i < 3; ++i) {
      Node& point = world.NewNode("Point" + std::to_string(i), &root);
      point.SetLocalPosition({-0.6f + 0.6f * static_cast<float>(i), 0, 0});
      shelf.itemPoints.push_back(&point);
    }
    auto& area = root.AddComponent<BoxCollider>();
    area.isTrigger = true;
    area.center = {0, 1, 0};
    area.size = {3, 2, 2};
    world.Spawn(root);
    return shelf;
  }

  /// The managers and the game root; `staff` are handed the managers through the root.
  void StartShop(const std::vector<AIWorker*>& staff) {
    Node& root = world.NewNode("Managers");
    stockManager = &root.AddComponent<StockBoxManager>();
    stockManager->stockBoxes = {stocks[0], stocks[1], stocks[2]};
    shelvesManager = &root.AddComponent<ShelvesManager>();
    shelvesManager->shelves = {shelves[0], shelves[1], shelves[2]};
    workerManager = &root.AddComponent<WorkerManager>();
    workerManager->player = player;
    workerManager->npcWorkers = staff;
    auto& presenter = root.AddComponent<GamePresenter>();
    presenter.stockBoxManager = stockManager;
    presenter.shelvesManager = shelvesManager;
    presenter.workerManager = workerManager;
    world.Spawn(root);
  }

  /// A level value of its own (no save store needed).
  LevelValue& Level(const std::string& name, int value) {
    auto& level = world.CreateNode(name).AddComponent<LevelValue>();
    level.sampleName = name;
    level.SetLevel(std::make_shared<ObservableValue<int>>(value));
    return level;
  }

  Staff& MakeAIWorker(const std::string& name = "Back", Worker::Type type = Worker::Type::Back,
                      glm::vec3 at = kStandby, LevelValue* work = nullptr) {
    return MakeStaffMember(world, name, type, at, work, carryCapacity);
  }

  /// Puts `count` pieces of `kind` straight into `w`'s box.
  void Give(Worker& w, int kind, int count) {
    for (int i = 0; i < count; ++i) w.myBox->StackItem(PoolManager::InstantiateObject(*piecePrefab[kind], true, true), nullptr);
  }

  void FillShelf(int kind, int count) {
    for (int i = 0; i < count; ++i) {
      shelves[kind]->StackItem(PoolManager::InstantiateObject(*piecePrefab[kind], true, true), nullptr);
    }
  }

  std::size_t IdlePieces(int kind) const { return PoolManager::IdleCount("Piece" + KindName(kind)); }

  /// Steps until `done` holds or `seconds` of game time have passed; true when it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    const int frames = static_cast<int>(seconds * kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  ItemShelves* shelves[kGoodsKinds] = {};
  StockBoxManager* stockManager = nullptr;
  ShelvesManager* shelvesManager = nullptr;
  WorkerManager* workerManager = nullptr;
  int stockCapacity = 10;
  int shelfCapacity = 8;
  int carryCapacity = 3;
};

}  // namespace cs::test
