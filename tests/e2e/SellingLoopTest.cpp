// The selling loop played end to end through input only, on the shop scene as the game builds it:
// the documented back-yard loop stocks shelf A, the first shopper takes bananas and queues, the
// player walks onto register 1, waits through the invite, taps a wrong answer (nothing is sold)
// and then the number the monitor shows, presses the back button, walks into the money pile and
// collects: the money rises by exactly the sale's value. A restart on the same save folder
// rebuilds a pile left uncollected. The checks read the state dump, as a bot would.
//
// Drags are steered closed loop from the scene's camera (as a person would steer); taps aim with
// Camera::WorldToScreenPoint. SellingLoopScript plays the documented selling-loop.txt instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/Customer.h"
#include "characters/Player.h"
#include "content/ShopLayout.h"
#include "core/UIView.h"
#include "goods/MoneyPool.h"
#include "platform/camera/Camera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/ShopPlay.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"

namespace cs {
namespace {

using F = ShopLayout::Front;

std::filesystem::path Here() { return std::filesystem::path(__FILE__).parent_path(); }

/// One run of the game on a save folder, as a process would run it.
class ShopRun : public test::ShopPlay {
 public:
  ShopRun(const std::filesystem::path& folder, std::optional<InputScript> script = std::nullopt) {
    ProcessContext::Reset();
    store = FileSettingsStore::Open(folder);
    Settings::Install(store);
    GameSession::Options options;
    options.script = std::move(script);
    options.onDump = [this](const std::string& name) {
      dumps[name] = DumpState(world);
      if (std::getenv("E2E_PRINT") != nullptr && !registers.empty()) {
        for (int i = 0; i < 3; ++i) std::printf("%s: button %d at %.0f %.0f\n", name.c_str(), i + 1, ButtonOnScreen(i).x, ButtonOnScreen(i).y);
      }
    };
    GameSession::Setup(world, std::move(options));
    Bind();
    world.FindComponents(registers, true);
  }
  ~ShopRun() {
    store->Flush();
    world.Clear();
    ProcessContext::Reset();
  }

  glm::vec2 ButtonOnScreen(int index) const {
    return ScreenOf(registers[0]->buttons[static_cast<std::size_t>(index)]->GetNode().Position());
  }
  nlohmann::json Dump() const { return DumpState(world); }

  std::shared_ptr<FileSettingsStore> store;
  std::vector<Register*> registers;
  std::map<std::string, nlohmann::json> dumps;
};

class SellingLoop : public ::testing::Test {
 protected:
  SellingLoop() {
    folder = std::filesystem::temp_directory_path() /
             ("cornershop_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  ~SellingLoop() override { std::filesystem::remove_all(folder); }

  static bool Print() { return std::getenv("E2E_PRINT") != nullptr; }

  std::filesystem::path folder;
};

TEST_F(SellingLoop, AShopperIsServedAtRegisterOneAndThePlayerCollectsExactlyTheSale) {
  int left = 0;
  {
    ShopRun run(folder, InputScript::Load((Here() / "back-yard-loop.txt").string()));
    ShopRun& r = run;
    // 1. The back-yard loop of today, from its documented script: bananas reach shelf A.
    r.Seconds(static_cast<float>(r.world.GetSystem<ScriptedInput>()->Script().Duration()) + 0.2f);
    ASSERT_TRUE(r.world.GetSystem<ScriptedInput>()->Finished());
    const int stocked = r.Dump()["goods"]["0"].value("shelf", 0) + r.Dump()["goods"]["0"].value("shopper", 0);
    ASSERT_GT(stocked, 0) << r.Dump()["goods"].dump();

    // 2. A shopper takes bananas and queues.
    ASSERT_TRUE(r.StepUntil([&] { return !r.Dump()["queue"].empty(); }, 60)) << r.Dump()["shoppers"].dump();
    const auto queued = r.Dump();
    EXPECT_GT(queued["goods"]["0"]["shopper"].get<int>(), 0);
    EXPECT_EQ(queued["money"]["currentMoney"], 0);

    // 3. Onto register 1 (around shelf A's south side) and through the invite second.
    const glm::vec3 stand = F::kRegister[0] + F::kStandOffset;
    ASSERT_TRUE(r.Drag({{-1.0f, 0, -8.6f}, {stand.x, 0, -8.6f}, stand}));
    ASSERT_TRUE(r.StepUntil([&] { return r.Dump()["registers"][0]["buttons"].get<bool>(); }, 3)) << r.Dump()["registers"].dump();
    EXPECT_EQ(r.Dump()["registers"][0]["worker"], "Player");
    EXPECT_NE(r.Dump()["player"]["mode"], "Move");

    // 4. The head shopper comes over and hands its piece over; the monitor shows the number.
    ASSERT_TRUE(r.StepUntil([&] { return r.Dump()["registers"][0]["answering"].get<bool>(); }, 20))
        << r.Dump()["registers"].dump() << r.Dump()["shoppers"].dump();
    const auto answering = r.Dump();
    const int right = answering["registers"][0]["successNumber"].get<int>();
    EXPECT_EQ(right, 1) << "while the tutorial runs the second button is the right one";
    EXPECT_EQ(answering["registers"][0]["display"], " 2");
    if (Print()) {
      for (int i = 0; i < 3; ++i) std::printf("button %d at %.0f %.0f, t=%.2f\n", i + 1, r.ButtonOnScreen(i).x, r.ButtonOnScreen(i).y, r.world.Time());
      std::printf("back at %.0f %.0f\n", r.BackButtonOnScreen().x, r.BackButtonOnScreen().y);
    }
    const int kind = answering["registers"][0]["item"].get<int>();

    // 5. A wrong button first: nothing is sold.
    r.Tap(r.ButtonOnScreen(0));
    r.Seconds(0.5f);
    EXPECT_EQ(r.Dump()["money"]["piles"][0]["value"], 0);
    EXPECT_TRUE(r.Dump()["registers"][0]["answering"].get<bool>());

    // 6. The number on the monitor: the sale pays (kind + 1) pieces of the price into the pile.
    const int rate = 100;  // CustomerPriceRate at price level 0
    const int sale = (kind + 1) * rate;
    r.Tap(r.ButtonOnScreen(right));
    r.Seconds(1.0f);
    const auto sold = r.Dump();
    EXPECT_EQ(sold["money"]["piles"][0]["value"], sale) << sold["money"].dump();
    EXPECT_EQ(sold["money"]["piles"][0]["pieces"], kind + 1);
    EXPECT_EQ(sold["money"]["currentMoney"], 0);

    // 7. Back button, then into the pile: the money rises by exactly the sale.
    r.Tap(r.BackButtonOnScreen());
    r.Step();
    EXPECT_EQ(r.Dump()["player"]["mode"], "Move");
    const glm::vec3 pile = F::kRegister[0] + F::kPileOffset;
    ASSERT_TRUE(r.Drag({pile}, 0.3f));
    r.Seconds(1.5f);
    const auto collected = r.Dump();
    EXPECT_EQ(collected["money"]["currentMoney"], sale) << collected["money"].dump();
    EXPECT_EQ(collected["money"]["piles"][0]["value"], 0);
    EXPECT_EQ(collected["money"]["piles"][0]["pieces"], 0);

    // 8. Leave more in the pile: back onto the register for the next sale, and go without collecting.
    ASSERT_TRUE(r.Drag({stand}));
    if (r.StepUntil([&] { return r.Dump()["registers"][0]["answering"].get<bool>(); }, 40)) {
      r.Tap(r.ButtonOnScreen(1));
      r.Seconds(1.0f);
    }
    left = r.Dump()["money"]["piles"][0]["value"].get<int>();
    if (Print()) std::printf("left in the pile: %d after %.1f s\n", left, r.world.Time());
  }

  // 9. A restart on the same save folder rebuilds the uncollected pile: its value and pieces.
  ShopRun again(folder);
  again.Step();
  const auto restarted = again.Dump();
  EXPECT_EQ(restarted["money"]["piles"][0]["value"], left);
  EXPECT_EQ(restarted["money"]["piles"][0]["shown"], restarted["money"]["piles"][0]["pieces"]);
  if (left > 0) {
    EXPECT_GT(restarted["money"]["piles"][0]["pieces"].get<int>(), 0);
    const int before = restarted["money"]["currentMoney"].get<int>();
    const glm::vec3 pile = F::kRegister[0] + F::kPileOffset;
    ASSERT_TRUE(again.Drag({{2.5f, 0, -1.0f}, {2.5f, 0, -5.0f}, {pile.x, 0, -5.0f}, pile}, 0.3f));
    again.Seconds(2.0f);
    EXPECT_EQ(again.Dump()["money"]["currentMoney"].get<int>(), before + left) << "the rebuilt pile pays its whole value";
  }
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// The documented script, played by the ScriptedInput as the headless runner plays it.
TEST(SellingLoopScript, TheDocumentedScriptSellsAndCollectsOneSale) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("cornershop_e2e_selling_script_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    ShopRun run(folder, InputScript::Load((Here() / "selling-loop.txt").string()));
    run.Seconds(static_cast<float>(run.world.GetSystem<ScriptedInput>()->Script().Duration()) + 0.5f);
    ASSERT_TRUE(run.world.GetSystem<ScriptedInput>()->Finished());
    auto& d = run.dumps;
    if (std::getenv("E2E_PRINT") != nullptr) {
      for (const char* name : {"selling-queued.json", "selling-answering.json", "selling-wrong.json", "selling-sold.json", "selling-collected.json"}) {
        if (d.count(name) == 0) continue;
        std::printf("%s t=%.2f player %s %s registers %s money %s queue %s\n", name, d[name]["time"].get<double>(),
                    d[name]["player"]["mode"].dump().c_str(), d[name]["player"]["position"].dump().c_str(),
                    d[name]["registers"][0].dump().c_str(), d[name]["money"]["piles"][0].dump().c_str(),
                    d[name]["queue"].dump().c_str());
      }
    }
    ASSERT_EQ(d.count("selling-collected.json"), 1u);
    EXPECT_FALSE(d["selling-queued.json"]["queue"].empty()) << "a shopper with bananas waits in line";
    EXPECT_TRUE(d["selling-answering.json"]["registers"][0]["answering"].get<bool>());
    EXPECT_EQ(d["selling-wrong.json"]["money"]["piles"][0]["value"], 0) << "the wrong button sells nothing";
    const int kind = d["selling-answering.json"]["registers"][0]["item"].get<int>();
    const int sale = (kind + 1) * 100;
    EXPECT_EQ(d["selling-sold.json"]["money"]["piles"][0]["value"], sale);
    EXPECT_EQ(d["selling-collected.json"]["money"]["currentMoney"], sale) << d["selling-collected.json"]["money"].dump();
    EXPECT_EQ(d["selling-collected.json"]["money"]["piles"][0]["value"], 0);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cs
