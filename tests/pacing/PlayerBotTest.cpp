// The bot follows the tutorial's arrow while it shows, wherever it leads, and plays by its own
// rules once it is gone. The tutorial is put straight into a step whose arrow leads where the bot's
// own rules never take it (the job board: its rules open the menu with the button instead).
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "app/PlayerBot.h"
#include "characters/Player.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "upgrades/UpgradeMenu.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Step = ArrowPresenter::Tutorial;

class PlayerBotTest : public ::testing::Test {
 protected:
  PlayerBotTest() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Options options;
    options.bot = true;
    GameSession::Setup(world, std::move(options));
    player = world.FindComponent<Player>();
    presenter = world.FindComponent<ArrowPresenter>();
    menu = world.FindComponent<UpgradeMenu>();
  }
  ~PlayerBotTest() override {
    world.Clear();
    ProcessContext::Reset();
  }

  template <class F>
  bool StepUntil(F done, double seconds) {
    const double end = world.Time() + seconds;
    while (world.Time() < end) {
      if (done()) return true;
      world.Step(kFrame);
    }
    return done();
  }
  float FromPlayer(const Node& n) const {
    const glm::vec3 d = n.Position() - player->GetNode().Position();
    return glm::length(glm::vec2(d.x, d.z));
  }

  World world;
  Player* player = nullptr;
  ArrowPresenter* presenter = nullptr;
  UpgradeMenu* menu = nullptr;
};

TEST_F(PlayerBotTest, WhileTheArrowShowsTheBotWalksToItsTargetAndActsThereThenPlaysOnWithoutIt) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(menu, nullptr);
  world.Step(kFrame);
  presenter->ChangeMode(Step::WorkerInvite);
  world.Step(kFrame);
  const Node* board = presenter->arrow->Target();
  ASSERT_NE(board, nullptr) << "the hire step's arrow shows";
  ASSERT_EQ(board, presenter->tutorialTargets[4]);
  ASSERT_GT(FromPlayer(*board), 5.0f);

  EXPECT_TRUE(StepUntil([&] { return FromPlayer(*board) < 0.5f; }, 20)) << "it walks where the arrow leads";
  EXPECT_TRUE(StepUntil([&] { return menu->IsOpen(); }, 3)) << "and stands on the board until it opens the menu";

  presenter->ChangeMode(Step::WorkerInviteWait);  // no arrow
  EXPECT_TRUE(StepUntil([&] { return !menu->IsOpen() && FromPlayer(*board) > 3.0f; }, 20))
      << "without the arrow it closes the menu and goes about the shop by its own rules";
}

}  // namespace
}  // namespace cs
