// The tutorial played end to end through input only, on the shop scene as the game builds it and
// on a save folder as a process keeps it: a fresh save walks the whole first loop — the delivered
// box cut at the station, bananas from stock box A onto shelf A, the first shopper served at
// register 1, the money collected, the first yard worker hired at the job board — with each step's
// arrow target read from the state dump, to End; the flag is saved and a restart starts at End.
// A second game hires before the register step (money brought along in the save) and ends the
// tutorial there. Drags steer closed loop from the scene's camera; taps aim with the camera and
// the HUD rects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/Player.h"
#include "content/ShopGrowth.h"
#include "content/ShopLayout.h"
#include "content/Templates.h"
#include "core/UIView.h"
#include "goods/TruckBox.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/ShopPlay.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/Unpacking.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"

namespace cs {
namespace {

using F = ShopLayout::Front;

class TutorialRun : public test::ShopPlay {
 public:
  explicit TutorialRun(const std::filesystem::path& folder) {
    ProcessContext::Reset();
    store = FileSettingsStore::Open(folder);
    Settings::Install(store);
    GameSession::Setup(world, {});
    Bind();
    station = world.FindComponent<Unpacking>();
    menu = world.FindComponent<UpgradeMenu>(true);
    world.FindComponents(registers, true);
    std::vector<LevelUpButton*> buttons;
    world.FindComponents(buttons, true);
    for (LevelUpButton* b : buttons) {
      if (b->model.myObjectType == LevelDesigner::ObjectType::BackWork1) hire = b;
    }
    Step();
  }
  ~TutorialRun() {
    store->Flush();
    world.Clear();
    ProcessContext::Reset();
  }


  nlohmann::json Dump() const { return DumpState(world); }
  nlohmann::json Tutorial() const { return Dump()["tutorial"]; }
  std::string Step_() const { return Tutorial()["step"].get<std::string>(); }

  std::shared_ptr<FileSettingsStore> store;
  Unpacking* station = nullptr;
  UpgradeMenu* menu = nullptr;
  LevelUpButton* hire = nullptr;
  std::vector<Register*> registers;
};

class TutorialE2E : public ::testing::Test {
 protected:
  TutorialE2E() {
    folder = std::filesystem::temp_directory_path() /
             ("cornershop_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  ~TutorialE2E() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(TutorialE2E, AFreshSaveGoesThroughEveryStepToEndAndARestartStaysThere) {
  {
    TutorialRun r(folder);
    ASSERT_NE(r.hire, nullptr);
    auto t = r.Tutorial();
    EXPECT_EQ(t["step"], "OpenWait");
    EXPECT_TRUE(t["arrowTarget"].is_null());
    EXPECT_EQ(t["flag"], 0);
    EXPECT_FALSE(t["hint"].is_null()) << "the line at the top says what to do";

    // OpenWait → GoToOpenBox: the truck's box lands in queue A; the arrow leads to the station.
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "GoToOpenBox"; }, 20)) << r.Tutorial().dump();
    t = r.Tutorial();
    EXPECT_EQ(t["arrowTarget"], "TargetStation");
    EXPECT_TRUE(t["arrowShown"].get<bool>());
    EXPECT_TRUE(t["pointers"][0].get<bool>()) << "the queue's box is pointed at";
    ASSERT_TRUE(r.Drag({ShopLayout::Station::kPosition}));
    r.Seconds(1.2f);
    ASSERT_TRUE(r.StepUntil([&] { return r.station->selfBoxA->MyItemCount() > 0 && !r.station->selfBoxA->CurrentDoJump().IsActive(); }, 10));
    ASSERT_TRUE(r.StepUntil([&] { return !r.world.GetSystem<CameraSystem>()->IsBlending(); }, 3));
    r.Seconds(0.6f);
    const Item* box = r.station->selfBoxA->MyItems().back();
    r.Tap(r.ScreenOf(box->GetNode().Position() + glm::vec3(0, Templates::kBoxHeight * 0.5f, 0)));
    ASSERT_TRUE(r.StepUntil([&] { return r.station->IsPlayNow(); }, 2));
    t = r.Tutorial();
    EXPECT_FALSE(t["pointers"][0].get<bool>());
    EXPECT_TRUE(t["pointers"][1].get<bool>()) << "a box on the tray: the gauge is pointed at";
    // Hold past 0.7 and let go: bananas fly into stock box A.
    r.input->QueuePointerDown({1000, 250});
    r.Step();
    ASSERT_TRUE(r.StepUntil([&] { return r.player->EventTimer() > 0.75f; }, 6));
    r.input->QueuePointerUp({1000, 250});
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "GoToBackYard"; }, 3)) << r.Tutorial().dump();
    t = r.Tutorial();
    EXPECT_EQ(t["arrowTarget"], "TargetStockBoxA");
    EXPECT_FALSE(t["pointers"][1].get<bool>());
    r.Seconds(2.0f);
    r.Tap(r.BackButtonOnScreen());
    r.Step();

    // Stock box A → the carried box: the arrow leads to shelf A.
    ASSERT_TRUE(r.Drag({ShopLayout::Stock::kStandA}));
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "GoToShelves"; }, 5)) << r.Tutorial().dump();
    EXPECT_EQ(r.Tutorial()["arrowTarget"], "TargetShelfA");
    r.Seconds(2.5f);
    ASSERT_TRUE(r.Drag({{0, 0, 1.0f}, {0, 0, -4.0f}, ShopLayout::Shelves::kStandA}));
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "RegisterWait"; }, 5)) << r.Tutorial().dump();
    EXPECT_TRUE(r.Tutorial()["arrowTarget"].is_null());
    r.Seconds(2.0f);

    // A shopper queues: the arrow leads to register 1, its second button pointed at.
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "GotoRegister"; }, 60)) << r.Dump()["shoppers"].dump();
    t = r.Tutorial();
    EXPECT_EQ(t["arrowTarget"], "TargetRegister1");
    EXPECT_TRUE(t["pointers"][2].get<bool>());
    const glm::vec3 stand = F::kRegister[0] + F::kStandOffset;
    ASSERT_TRUE(r.Drag({{-1.0f, 0, -8.6f}, {stand.x, 0, -8.6f}, stand}));
    ASSERT_TRUE(r.StepUntil([&] { return r.Dump()["registers"][0]["answering"].get<bool>(); }, 30)) << r.Dump()["registers"].dump();
    EXPECT_EQ(r.Dump()["registers"][0]["successNumber"], 1) << "the second button while the tutorial runs";
    const glm::vec2 right = r.ScreenOf(r.registers[0]->buttons[1]->GetNode().Position());
    r.Tap(right);
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "WorkerInviteWait"; }, 2)) << r.Tutorial().dump();
    t = r.Tutorial();
    EXPECT_TRUE(t["arrowTarget"].is_null());
    EXPECT_FALSE(t["pointers"][2].get<bool>());
    r.Seconds(1.0f);
    r.Tap(r.BackButtonOnScreen());
    r.Step();

    // Collecting the sale makes the hire affordable: the arrow leads to the job board.
    const glm::vec3 pile = F::kRegister[0] + F::kPileOffset;
    ASSERT_TRUE(r.Drag({pile}, 0.3f));
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "WorkerInvite"; }, 5)) << r.Dump()["money"].dump();
    t = r.Tutorial();
    EXPECT_EQ(t["arrowTarget"], "TargetJobBoard");
    EXPECT_TRUE(t["pointers"][3].get<bool>());
    EXPECT_TRUE(t["arrowShown"].get<bool>());
    const glm::vec3 board = ShopGrowth::kJobBoard + glm::vec3(0, 0, -0.9f);
    ASSERT_TRUE(r.Drag({{pile.x, 0, -5.0f}, {0, 0, -4.0f}, {0, 0, 0.0f}, board}, 0.3f));
    ASSERT_TRUE(r.StepUntil([&] { return r.menu->IsOpen(); }, 3)) << "the job board opens the menu";
    r.Tap(r.hire->view.emptyButton->GetNode());
    ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "End"; }, 1)) << r.Tutorial().dump();
    t = r.Tutorial();
    EXPECT_EQ(t["flag"], 1);
    EXPECT_TRUE(t["arrowTarget"].is_null());
    EXPECT_TRUE(t["hint"].is_null()) << "the line goes with the tutorial";
    for (const auto& shown : t["pointers"]) EXPECT_FALSE(shown.get<bool>());
  }
  // The flag was saved: a restart starts at End, and the registers draw their answers.
  TutorialRun again(folder);
  const auto t = again.Tutorial();
  EXPECT_EQ(t["step"], "End");
  EXPECT_EQ(t["flag"], 1);
  EXPECT_EQ(again.Dump()["saved"]["TutorialFlag_id2"], 1);
}

TEST_F(TutorialE2E, HiringBeforeTheRegisterStepEndsTheTutorial) {
  {
    // A save that brings money along (the hire costs 100).
    auto store = FileSettingsStore::Open(folder);
    store->SetInt("CurrentMoney_ExWait_10_id1", 150);
    store->Flush();
  }
  TutorialRun r(folder);
  ASSERT_TRUE(r.StepUntil([&] { return r.Step_() == "GoToOpenBox"; }, 20));
  r.Tap(r.menu->enableButton->GetNode());
  ASSERT_TRUE(r.menu->IsOpen());
  r.Tap(*r.menu->workerTab->GetNode().Parent()->Find("StaffTab"));
  r.Tap(r.hire->view.emptyButton->GetNode());
  const auto t = r.Tutorial();
  EXPECT_EQ(t["step"], "End");
  EXPECT_EQ(t["flag"], 1);
  EXPECT_TRUE(t["arrowTarget"].is_null());
  EXPECT_EQ(r.Dump()["money"]["currentMoney"], 50);
}

}  // namespace
}  // namespace cs
