// The back-yard loop played end to end through input only, on the shop scene as the game builds
// it: drag onto the unpacking station, stand through the invite, tap the delivered box, hold the
// pointer past the green mark and let go, press the back button, drag to stock box A, stand there,
// drag to shelf A. The checks read the headless state dump, as a bot would.
//
// The pointer is aimed from the scene's own camera: drags steer toward a target point by turning
// the ground direction into a screen direction with the camera's axes (closed loop, as a person
// would steer), taps aim with Camera::WorldToScreenPoint and the back button's rect.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/Player.h"
#include "content/BackYardScene.h"
#include "content/ShopLayout.h"
#include "content/Templates.h"
#include "core/UIView.h"
#include "goods/ItemBox.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "goods/GoodsKinds.h"
#include "goods/TruckBox.h"
#include "support/ShopPlay.h"
#include "stations/Unpacking.h"
#include "presentation/BoxStateUI.h"
#include "platform/ui/Text.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BackYardLoop : public ::testing::Test, public test::ShopPlay {
 protected:
  BackYardLoop() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Setup(world, {});
    Bind();
    station = world.FindComponent<Unpacking>();
  }
  ~BackYardLoop() override {
    world.Clear();
    ProcessContext::Reset();
  }


  nlohmann::json Dump() const { return DumpState(world); }
  /// Every banana in the world: the pool's idle ones and every copy in use.
  int BananasInWorld() const {
    std::vector<Item*> items;
    world.FindComponents(items, true);
    int n = 0;
    for (const Item* i : items) n += i->GetNode().Name() == Templates::PieceName(0) ? 1 : 0;
    return n;
  }
  static int Accounted(const nlohmann::json& dump) {
    int sum = 0;
    for (const auto& [place, count] : dump["goods"]["0"].items()) sum += count.get<int>();
    return sum;
  }

  Unpacking* station = nullptr;
};

TEST_F(BackYardLoop, BananasGoFromTheTruckToTheShelfThroughInputAlone) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(station, nullptr);
  ASSERT_EQ(Dump()["scene"], "Shop");

  // 1. Onto the station and through the invite second: the station game starts.
  ASSERT_TRUE(Drag({ShopLayout::Station::kPosition}));
  Seconds(1.2f);
  {
    const auto d = Dump();
    EXPECT_EQ(d["unpacking"]["occupant"], "Player");
    EXPECT_NE(d["player"]["mode"], "Move");  // the station holds the player: it cannot walk
  }

  // 2. The truck's first box lands in queue A; tap it once the stand camera has settled.
  ASSERT_TRUE(StepUntil([&] { return station->selfBoxA->MyItemCount() > 0 && station->selfBoxA->CurrentDoJump().IsActive() == false; }, 20.0f));
  ASSERT_TRUE(StepUntil([&] { return !world.GetSystem<CameraSystem>()->IsBlending(); }, 3.0f));
  Seconds(0.6f);  // the box's own landing jump
  const Item* box = station->selfBoxA->MyItems().back();
  const int inBox = static_cast<const TruckBox*>(box)->MyItemCount();
  ASSERT_GT(inBox, 0);
  const glm::vec2 boxOnScreen = ScreenOf(box->GetNode().Position() + glm::vec3(0, Templates::kBoxHeight * 0.5f, 0));
  if (std::getenv("E2E_PRINT") != nullptr) std::printf("tap box at %.0f %.0f, t=%.2f\n", boxOnScreen.x, boxOnScreen.y, world.Time());
  Tap(boxOnScreen);
  ASSERT_TRUE(StepUntil([&] { return station->IsPlayNow(); }, 2.0f)) << Dump()["unpacking"].dump();
  EXPECT_TRUE(Dump()["unpacking"]["gaugeShown"].get<bool>());
  // The very first box is cut through the close-up, not the stand view.
  EXPECT_EQ(world.GetSystem<CameraSystem>()->LiveCamera(world), station->exVCam->GetComponent<VirtualCamera>());
  // Seen from there the gauge hides neither the box on the tray nor the boxes waiting behind it.
  ASSERT_TRUE(StepUntil([&] { return !world.GetSystem<CameraSystem>()->IsBlending(); }, 3.0f));
  {
    const glm::vec2 left = ScreenOf(station->gaugeLeft->Position()), right = ScreenOf(station->gaugeRight->Position());
    const float halfHeight = 0.6f * glm::length(right - left) / 10.0f;  // the bar is 0.12 of its length tall
    // A box is hidden when the bar crosses the screen span from its bottom to its top.
    const auto underGauge = [&](const glm::vec3& bottom, float height) {
      const glm::vec2 b = ScreenOf(bottom), t = ScreenOf(bottom + glm::vec3(0, height, 0));
      const float gy = 0.5f * (left.y + right.y);
      return b.x > std::min(left.x, right.x) && b.x < std::max(left.x, right.x) &&
             std::min(b.y, t.y) < gy + halfHeight && std::max(b.y, t.y) > gy - halfHeight;
    };
    EXPECT_FALSE(underGauge(station->CurrentBox()->GetNode().Position(), Templates::kBoxHeight)) << "the box being cut";
    for (int k = 0; k < kGoodsKinds; ++k) {
      const ItemBox& queue = *station->SelfBoxField(k);
      for (int level = 0; level < queue.maxItemCount.Value(); ++level) {
        const glm::vec3 slot = queue.itemPoints[0]->Position() + glm::vec3(0, queue.itemHeight * static_cast<float>(level), 0);
        EXPECT_FALSE(underGauge(slot, Templates::kBoxHeight)) << "queue " << k << ", box " << level;
      }
    }
  }

  // 3. Hold past 0.7 and let go: the box opens and its bananas fly into stock box A.
  const glm::vec2 hold{1000, 250};
  input->QueuePointerDown(hold);
  Step();
  ASSERT_TRUE(StepUntil([&] { return player->EventTimer() > 0.75f; }, 5.0f));
  input->QueuePointerUp(hold);
  Step();
  Seconds(2.0f);
  {
    const auto d = Dump();
    EXPECT_EQ(d["goods"]["0"]["stock"], inBox) << d["goods"].dump();
    EXPECT_TRUE(d["containers"]["tray"].is_null());
    EXPECT_EQ(Accounted(d), BananasInWorld()) << d["goods"].dump();
  }

  // 4. The back button ends the station game.
  if (std::getenv("E2E_PRINT") != nullptr) std::printf("back at %.0f %.0f\n", BackButtonOnScreen().x, BackButtonOnScreen().y);
  Tap(BackButtonOnScreen());
  Step();
  EXPECT_EQ(Dump()["player"]["mode"], "Move");
  Seconds(0.6f);  // the camera blends back to the follow view

  // 5. To stock box A; standing there fills the carried box.
  ASSERT_TRUE(Drag({{-1.5f, 0, 5.5f}, ShopLayout::Stock::kStandA}, 0.3f));
  ASSERT_TRUE(StepUntil([&] { return player->IsBoxMax() || Dump()["goods"]["0"]["stock"] == 0; }, 6.0f));
  Seconds(0.7f);  // the last piece's jump
  const auto beforeShelf = Dump();
  const int carried = beforeShelf["containers"]["carried"]["count"].get<int>();
  EXPECT_EQ(carried, std::min(inBox, player->myBox->maxItemCount.Value()));
  {
    // The carried stack's tag: "n / max", with "Full" once nothing more fits.
    const BoxStateUI* tag = nullptr;
    std::vector<BoxStateUI*> tags;
    world.FindComponents(tags);
    for (BoxStateUI* t : tags) {
      if (t->targetBox == player->myBox && t->GetNode().ActiveInHierarchy()) tag = t;
    }
    ASSERT_NE(tag, nullptr);
    const int capacity = player->myBox->maxItemCount.Value();
    EXPECT_EQ(tag->haveCount->text, std::to_string(carried));
    EXPECT_EQ(tag->maxCount->text, std::to_string(capacity));
    const Node* full = tag->GetNode().Parent()->Find("Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->ActiveInHierarchy(), carried == capacity);
  }
  EXPECT_EQ(beforeShelf["goods"]["0"]["carried"], carried);

  // 6. Through the doorway to shelf A; the shelf takes everything carried.
  ASSERT_TRUE(Drag({{0, 0, 1.0f}, {0, 0, -4.0f}, ShopLayout::Shelves::kStandA}, 0.3f));
  Seconds(2.0f);
  const auto end = Dump();
  if (std::getenv("E2E_PRINT") != nullptr) std::printf("%s\n%s\n", end["goods"].dump().c_str(), std::to_string(world.Time()).c_str());
  // A shopper may have taken some already.
  EXPECT_EQ(end["goods"]["0"].value("shelf", 0) + end["goods"]["0"].value("shopper", 0) +
                end["goods"]["0"].value("register", 0),
            carried)
      << end["goods"].dump();
  EXPECT_EQ(end["goods"]["0"]["carried"], 0);
  EXPECT_EQ(end["containers"]["carried"]["count"], 0);
  EXPECT_EQ(end["goods"]["0"]["stock"], inBox - carried);
  EXPECT_EQ(Accounted(end), BananasInWorld()) << end["goods"].dump();
  // Only bananas are delivered while B and C are locked.
  EXPECT_EQ(end["goods"]["1"]["queue"], 0);
  EXPECT_EQ(end["goods"]["1"]["truck"], 0);
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// The same loop from the script file the docs' screenshots follow, played by the ScriptedInput as
// the headless runner plays it: the goods end on the shelf.
TEST(BackYardLoopScript, TheDocumentedScriptPutsTheFirstBoxOnTheShelf) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  const std::string file = (std::filesystem::path(__FILE__).parent_path() / "back-yard-loop.txt").string();
  {
    World world;
    nlohmann::json last;
    GameSession::Options options;
    options.script = InputScript::Load(file);
    options.onDump = [&world, &last](const std::string&) { last = DumpState(world); };
    GameSession::Setup(world, std::move(options));
    world.Advance(static_cast<float>(world.GetSystem<ScriptedInput>()->Script().Duration()) + 0.5f, kFrame);
    ASSERT_TRUE(world.GetSystem<ScriptedInput>()->Finished());
    ASSERT_TRUE(last.is_object());
    // The first shopper may already have taken one off the shelf (or be paying for it).
    const auto& bananas = last["goods"]["0"];
    EXPECT_EQ(bananas.value("shelf", 0) + bananas.value("shopper", 0) + bananas.value("register", 0), 3)
        << last["goods"].dump();
    EXPECT_EQ(last["goods"]["0"]["carried"], 0);
    EXPECT_EQ(last["player"]["mode"], "Move");
    world.Clear();
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// The title's Play button fades to black, loads the shop behind the fade and fades back in.
TEST(TitleScreen, PlayOpensTheShopBehindTheFade) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  {
    World world;
    GameSession::Options options;
    options.firstScene = "Title";
    GameSession::Setup(world, std::move(options));
    ASSERT_EQ(world.SceneName(), "Title");
    world.StepFrames(2, kFrame);
    const Node* play = world.FindNode("PlayButton");
    ASSERT_NE(play, nullptr);
    const Rect r = play->GetComponent<RectTransform>()->CanvasRect();
    Input& input = *world.GetSystem<Input>();
    input.QueuePointerDown(r.position + r.size * 0.5f);
    world.StepFrames(1, kFrame);
    input.QueuePointerUp(r.position + r.size * 0.5f);
    world.Advance(0.5f, kFrame);
    EXPECT_EQ(world.SceneName(), "Title");  // still fading out
    world.Advance(2.0f, kFrame);
    EXPECT_EQ(world.SceneName(), "Shop");
    EXPECT_NE(world.FindComponent<Player>(), nullptr);
    EXPECT_EQ(world.FindNode("SceneLoader"), nullptr);  // the fade is over and gone
    world.Clear();
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
