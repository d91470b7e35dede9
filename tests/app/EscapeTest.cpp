// Escape, as desktop players expect it: on the title it quits the game; in the shop it closes the
// open upgrade menu, leaves a station game (the back button), and otherwise does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "core/UIView.h"
#include "upgrades/UpgradeMenu.h"
#include "platform/application/Application.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

class Escape : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, because the tests begin in different scenes. The
  // in-memory store goes in before the session is set up, and one frame is stepped so that the
  // first scene is running when the test looks at it.
  void Start(const char* scene) {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Options o;
    o.firstScene = scene;
    GameSession::Setup(world, std::move(o));
    input = world.GetSystem<Input>();
    world.Step(kFrame);
  }
  void TearDown() override {
    // The world goes first, while the process state its components may use still exists.
    world.Clear();
    ProcessContext::Reset();
  }
  // Press and release each get a frame of their own, so the key is up again and the next call
  // counts as a new press.
  void PressEscape() {
    input->QueueKeyDown(Key::Escape);
    world.Step(kFrame);
    input->QueueKeyUp(Key::Escape);
    world.Step(kFrame);
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  World world;
  Input* input = nullptr;
};

TEST_F(Escape, OnTheTitleQuitsTheGame) {
  Start("Title");
  ASSERT_FALSE(Application::IsQuitRequested());
  PressEscape();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(Escape, InTheShopLeavesAStationGameAndOtherwiseDoesNothing) {
  Start("Shop");
  UIView* view = world.FindComponent<UIView>();
  ASSERT_NE(view, nullptr);
  // Counts over the whole test: it must stay 0 through the first two presses and reach 1 on the
  // third.
  int backs = 0;
  view->OnBackButton.Add([&backs] { ++backs; });

  PressEscape();
  EXPECT_EQ(backs, 0) << "walking in the shop: nothing to leave";
  EXPECT_FALSE(Application::IsQuitRequested()) << "Escape never quits from the shop";

  UpgradeMenu* menu = world.FindComponent<UpgradeMenu>();
  ASSERT_NE(menu, nullptr);
  menu->SetView(true);
  ASSERT_TRUE(menu->IsOpen());
  PressEscape();
  EXPECT_FALSE(menu->IsOpen()) << "Escape closes the open menu";
  EXPECT_EQ(backs, 0);
  EXPECT_FALSE(Application::IsQuitRequested());

  // Puts the view into a station game, the state in which Escape raises OnBackButton.
  view->GameStart();
  PressEscape();
  EXPECT_EQ(backs, 1) << "in a station game Escape is the back button";
  EXPECT_FALSE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace cs
