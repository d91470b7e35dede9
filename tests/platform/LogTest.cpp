/*
 * Checks that a capture attached to the shared logger records lines as bare text together with
 * their level, and that its destruction puts the logger back as it was. Sink count and levels are
 * sampled before the capture's scope opens, lines are logged and counted inside it, and the
 * samples are compared once it has closed.
 */
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/sink.h>

#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"

namespace cs {
namespace {

TEST(LogTest, CaptureRecordsFormattedLinesByLevelAndDetachesAfterwards) {
  spdlog::logger& logger = Log::Logger();
  const auto sinksBefore = logger.sinks().size();
  const auto levelBefore = logger.level();
  std::vector<spdlog::level::level_enum> sinkLevelsBefore;
  for (const auto& sink : logger.sinks()) sinkLevelsBefore.push_back(sink->level());
  ASSERT_EQ(&logger, spdlog::get(Log::kName).get());
  {
    LogCapture capture;
    Log::Warn("shelf {} is full ({} of {})", "A", 12, 12);
    Log::Warn("second warning");
    Log::Info("money {}", 250);
    Log::Debug("debug lines are captured although the console hides them");

    EXPECT_TRUE(capture.Contains("shelf A is full (12 of 12)"));
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "shelf A"));
    EXPECT_FALSE(capture.Contains(spdlog::level::info, "shelf A"));
    EXPECT_EQ(capture.Count(spdlog::level::warn), 2u);
    EXPECT_EQ(capture.Count(spdlog::level::info), 1u);
    EXPECT_EQ(capture.Count(spdlog::level::debug), 1u);
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    ASSERT_EQ(capture.Messages().size(), 4u);
    EXPECT_EQ(capture.Messages()[2].text, "money 250");  // the bare text, no time stamp or level

    {
      // Captures nest: ending the inner one must leave the outer one attached, with the shared
      // line still in it.
      LogCapture inner;
      Log::Error("seen by both");
      EXPECT_EQ(inner.Count(spdlog::level::err), 1u);
    }
    EXPECT_EQ(capture.Count(spdlog::level::err), 1u);

    capture.Clear();
    EXPECT_TRUE(capture.Messages().empty());
  }
  // Has to stop the test on failure, because the loop below indexes the sinks up to the old count.
  ASSERT_EQ(logger.sinks().size(), sinksBefore);
  EXPECT_EQ(logger.level(), levelBefore);
  for (std::size_t i = 0; i < sinksBefore; ++i) EXPECT_EQ(logger.sinks()[i]->level(), sinkLevelsBefore[i]);
}

}  // namespace
}  // namespace cs
