// The early pacing of a fresh shop, played by the bot through input alone: the first sale paid
// into a pile within 90 s, the tutorial finished within 4 min, the first staff member hired within 5 min, and no stretch longer than
// 5 min without a purchase over the first 10 minutes. The whole two-hour run (every addition
// bought) is measured by bench/PacingBench, which is too long for a debug or sanitizer run here.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/PacingReport.h"
#include "app/PlayerBot.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFirstSale = 90, kTutorialDone = 240, kFirstHire = 300, kLongestGap = 300;
constexpr double kRun = 600;

TEST(Pacing, AFreshShopPlayedByTheBotMeetsTheEarlyMilestones) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  {
    World world;
    GameSession::Options options;
    options.bot = true;
    GameSession::Setup(world, std::move(options));
    ASSERT_NE(world.GetSystem<PlayerBot>(), nullptr);
    PacingReport& report = world.AddSystem<PacingReport>();
    while (world.Time() < kRun) world.StepFrames(60, kFrame);
    const PacingReport::Milestones m = report.Summary();
    const std::string timeline = report.ToJson()["timeline"].dump();
    ASSERT_TRUE(m.firstSale.has_value()) << timeline;
    EXPECT_LE(*m.firstSale, kFirstSale);
    ASSERT_TRUE(m.tutorialDone.has_value()) << timeline;
    EXPECT_LE(*m.tutorialDone, kTutorialDone);
    ASSERT_TRUE(m.firstHire.has_value()) << timeline;
    EXPECT_LE(*m.firstHire, kFirstHire);
    EXPECT_LE(m.longestGap, kLongestGap) << timeline;
    EXPECT_GE(report.Events().size(), 10u) << "the shop grows: purchases, hires and sales";
    world.Clear();
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
