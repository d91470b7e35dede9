// The shop grows, end to end through input only, on the shop scene as the game builds it and on
// a save folder that survives a restart: with money granted in the save, the player walks into
// shelf B's purchase zone and stands there until it is bought (the purse falls by exactly the
// price, the zone is gone, shelf B and stock box B are there, and the truck starts bringing
// apples); then opens the upgrade menu with its button and hires the first back-yard worker, who
// appears at its spot and goes to work; after a restart on the same folder all of it is as it was.
//
// Steering as in BackYardLoopTest: the drag is turned toward the next waypoint every frame with the
// camera's axes; buttons are tapped at the centre of their rects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/AIWorker.h"
#include "characters/Player.h"
#include "content/LevelValues.h"
#include "content/ShopGrowth.h"
#include "content/ShopLayout.h"
#include "goods/ItemShelves.h"
#include "goods/StockBox.h"
#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "support/PointerSteering.h"
#include "upgrades/AdditiveManager.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"
#include "tests/support/FindNamed.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGranted = 1000;
constexpr int kShelfBPrice = 400;
constexpr int kHirePrice = 100;
const glm::vec3 kShelfBZone{-4.0f, 0.0f, -12.25f};

class ShopGrowthE2E : public ::testing::Test {
 protected:
  ShopGrowthE2E() {
    folder = std::filesystem::temp_directory_path() / ("cornershop-growth-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
      // The fixture's grant: money in the save before the first start.
      auto grant = FileSettingsStore::Open(folder);
      grant->SetInt(LevelValues::Key(LevelValues::CurrentMoney), kGranted);
      EXPECT_TRUE(grant->Flush());
    }
    Start();
  }
  ~ShopGrowthE2E() override {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  /// A start of the game on the save folder.
  void Start() {
    ProcessContext::Reset();
    store = std::shared_ptr<FileSettingsStore>(FileSettingsStore::Open(folder).release());
    Settings::Install(store);
    world = std::make_unique<World>();
    GameSession::Setup(*world, {});
    input = world->GetSystem<Input>();
    player = world->FindComponent<Player>();
    menu = world->FindComponent<UpgradeMenu>();
    std::vector<AdditiveObject*> zones;
    world->FindComponents(zones, true);
    for (AdditiveObject* z : zones) {
      if (z->GetNode().Name() == "ShelfBZone") shelfBZone = z;
    }
    Step();
  }
  /// The game ends: the world goes, the store is flushed as at exit.
  void Stop() {
    if (world) world->Clear();
    world.reset();
    if (store) store->Flush();
    store.reset();
    ProcessContext::Reset();
  }

  void Step(int frames = 1) { world->StepFrames(frames, kFrame); }
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
  template <class F>
  bool StepUntil(F done, float limit) {
    const double end = world->Time() + limit;
    while (!done()) {
      if (world->Time() > end) return false;
      Step();
    }
    return true;
  }
  nlohmann::json Dump() const { return DumpState(*world); }
  /// The purse, as the data store holds it.
  static int Money() { return DataStore::Instance()->currentMoney->Value(); }

  Camera& MainCamera() const { return *Camera::Main(*world); }
  static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  /// Holds the pointer down and steers the player through `waypoints`, releasing at the last.
  bool Drag(const std::vector<glm::vec3>& waypoints, float tolerance = 0.3f) {
    return test::DragPlayerThrough(*world, *input, *player, waypoints, tolerance, [this] { Step(); });
  }

  void Tap(const Node& node) {
    const Rect r = node.GetComponent<RectTransform>()->CanvasRect();
    input->QueuePointerDown(r.Center());
    Step();
    input->QueuePointerUp(r.Center());
    Step();
  }

  template <class T>
  T* Named(const std::string& name) const {
    return test::FindNamed<T>(*world, name);
  }
  bool Shown(const std::string& name) const {
    const Node* n = world->FindNode(name);
    return n != nullptr && n->ActiveInHierarchy();
  }

  std::filesystem::path folder;
  std::shared_ptr<FileSettingsStore> store;
  std::unique_ptr<World> world;
  Input* input = nullptr;
  Player* player = nullptr;
  UpgradeMenu* menu = nullptr;
  AdditiveObject* shelfBZone = nullptr;
};

TEST_F(ShopGrowthE2E, BuyShelfBHireTheFirstYardWorkerAndFindBothAfterARestart) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(shelfBZone, nullptr);
  ASSERT_EQ(Money(), kGranted);
  ASSERT_TRUE(shelfBZone->GetNode().ActiveInHierarchy()) << "offered from the start";
  ASSERT_FALSE(Shown("ShelfB"));
  ASSERT_FALSE(Shown("StockBoxB"));

  // 1. Through the doorway and down the aisle into shelf B's zone; stand until it is bought.
  ASSERT_TRUE(Drag({{0, 0, -1.0f}, {0, 0, -12.0f}, kShelfBZone}));
  const bool bought = StepUntil([&] { return !shelfBZone->GetNode().ActiveSelf(); }, 10.0f);
  ASSERT_TRUE(bought) << "money " << Money();
  EXPECT_EQ(Money(), kGranted - kShelfBPrice) << "the purse falls by exactly the price";
  Seconds(0.6f);  // the pop-in
  EXPECT_TRUE(Shown("ShelfB"));
  EXPECT_TRUE(Shown("StockBoxB"));
  EXPECT_NEAR(world->FindNode("ShelfB")->Position().y, 0.0f, 1e-3f) << "popped up into its place";
  EXPECT_TRUE(Shown("ShelfCZone")) << "the next zone of the chain is offered";
  EXPECT_EQ(Money(), kGranted - kShelfBPrice) << "nothing more is taken";

  // 2. The truck now brings apples too.
  if (std::getenv("E2E_PRINT") != nullptr) std::printf("bought at t=%.2f: %s\n", world->Time(), Dump()["goods"].dump().c_str());
  const bool apples = StepUntil(
      [&] {
        const auto goods = Dump()["goods"]["1"];
        int n = 0;
        for (const auto& [place, count] : goods.items()) n += place == "pool" ? 0 : count.get<int>();
        return n > 0;  // apples out of their pool: on the truck, in a box at the station, ...
      },
      60.0f);
  EXPECT_TRUE(apples) << Dump()["goods"].dump();
  if (std::getenv("E2E_PRINT") != nullptr) std::printf("apples at t=%.2f: %s\n", world->Time(), Dump()["goods"]["1"].dump().c_str());

  // 3. The menu's button, then the first yard worker's hire face.
  ASSERT_TRUE(menu->enableButton->GetNode().ActiveInHierarchy());
  Tap(menu->enableButton->GetNode());
  ASSERT_TRUE(menu->IsOpen());
  LevelUpButton& yard = *menu->levelUpButtonsWorker.front();
  ASSERT_TRUE(yard.view.emptyButton->GetNode().ActiveInHierarchy()) << "the staff page is in front";
  AIWorker* staff = Named<AIWorker>("BackStaff1");
  ASSERT_NE(staff, nullptr);
  ASSERT_FALSE(staff->GetNode().ActiveInHierarchy()) << "not hired yet";
  const int beforeHire = Money();
  Tap(yard.view.emptyButton->GetNode());
  EXPECT_EQ(Money(), beforeHire - kHirePrice);
  EXPECT_EQ(yard.Level()->Value(), 0);
  Tap(menu->disableButton->GetNode());
  EXPECT_FALSE(menu->IsOpen());

  ASSERT_TRUE(staff->GetNode().ActiveInHierarchy()) << "hired: there";
  const glm::vec3 spot = ShopLayout::Staff::kBackStandby[0];
  EXPECT_LT(Flat(staff->GetNode().Position(), spot), 0.5f) << "at its spot";
  const bool working = StepUntil(
      [&] { return staff->CurrentMode() != Worker::Mode::Idle || Flat(staff->GetNode().Position(), spot) > 1.0f; }, 20.0f);
  EXPECT_TRUE(working) << "mode " << Worker::ModeName(staff->CurrentMode());
  if (std::getenv("E2E_PRINT") != nullptr) {
    std::printf("working at t=%.2f in %s\n", world->Time(), Worker::ModeName(staff->CurrentMode()));
  }
  const int moneyAtEnd = Money();

  // 4. A restart on the same save folder.
  Stop();
  Start();
  ASSERT_NE(shelfBZone, nullptr);
  Seconds(0.6f);
  EXPECT_EQ(Money(), moneyAtEnd);
  EXPECT_FALSE(shelfBZone->GetNode().ActiveInHierarchy()) << "a bought zone stays gone";
  EXPECT_TRUE(Shown("ShelfB"));
  EXPECT_TRUE(Shown("StockBoxB"));
  EXPECT_TRUE(Shown("ShelfCZone"));
  EXPECT_FALSE(Shown("ShelfC"));
  AIWorker* again = Named<AIWorker>("BackStaff1");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetNode().ActiveInHierarchy()) << "still hired";
  EXPECT_EQ(menu->levelUpButtonsWorker.front()->Level()->Value(), 0);
  EXPECT_FALSE(Named<AIWorker>("BackStaff2")->GetNode().ActiveInHierarchy());
}

}  // namespace
}  // namespace cs
