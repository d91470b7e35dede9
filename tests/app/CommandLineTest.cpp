// The command line's numbers: every one range-checked as the type the game uses it as, and the
// headless pace that --time-scale asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessPacer.h"

namespace cs {
namespace {

// One command line that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct BadNumber {
  const char* name;
  std::vector<std::string> args;
  const char* named;  ///< the message names this
};

class CommandLineBadNumber : public ::testing::TestWithParam<BadNumber> {};

// Each case goes through the parser alone and then through the whole entry point, so both the
// message and the exit status are held.
TEST_P(CommandLineBadNumber, IsRejectedWithStatus2NamingTheFlag) {
  const BadNumber& c = GetParam();
  const ParseResult r = ParseCommandLine(c.args);
  ASSERT_FALSE(r.options);
  EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;

  std::vector<std::string> args = c.args;
  // RunFromCommandLine takes its arguments as main does, with the program name first;
  // ParseCommandLine takes them without it.
  args.insert(args.begin(), "cornershop");
  // The pointers lead into the strings of args, so args must be complete before this loop and stay
  // unchanged until the run returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunFromCommandLine(static_cast<int>(argv.size()), argv.data()), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.named), std::string::npos);
}

// Several values sit just past a type's limit: 1e39 is above the largest float (about 3.4e38), and
// 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits. FramesUnbounded pairs two values
// that are each in range, so its message names the frames and not a flag. CubesHeadless likewise
// has a valid count that is refused only because of --headless.
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineBadNumber,
    ::testing::Values(
        // 1e-46 is a positive double and 0 as the float the world uses: a run that never ends.
        BadNumber{"TimeScaleZeroAsFloat", {"--headless", "--time-scale", "1e-46"}, "--time-scale"},
        BadNumber{"TimeScaleTooSmall", {"--headless", "--time-scale", "0.001"}, "--time-scale"},
        BadNumber{"TimeScaleZero", {"--headless", "--time-scale", "0"}, "--time-scale"},
        BadNumber{"TimeScaleTooLarge", {"--headless", "--time-scale", "1e39"}, "--time-scale"},
        BadNumber{"TimeScaleNaN", {"--headless", "--time-scale", "nan"}, "--time-scale"},
        BadNumber{"SecondsHuge", {"--headless", "--seconds", "1e300"}, "--seconds"},
        BadNumber{"SecondsPastTheLimit", {"--headless", "--seconds", "1000001"}, "--seconds"},
        BadNumber{"SecondsInfinite", {"--headless", "--seconds", "inf"}, "--seconds"},
        BadNumber{"SecondsNegative", {"--headless", "--seconds", "-1"}, "--seconds"},
        BadNumber{"FramesUnbounded", {"--headless", "--seconds", "1000000", "--time-scale", "0.01"}, "frames"},
        BadNumber{"ScreenshotAtHuge", {"--screenshot", "a.png", "--at", "1e300"}, "--at"},
        BadNumber{"BenchHuge", {"--bench-render", "1e7"}, "--bench-render"},
        BadNumber{"WidthFraction", {"--width", "640.5"}, "--width"},
        BadNumber{"WidthPastInt", {"--width", "99999999999999999999"}, "--width"},
        BadNumber{"HeightExponent", {"--height", "1e3"}, "--height"},
        BadNumber{"CubesNegative", {"--demo-cubes", "-1"}, "--demo-cubes"},
        BadNumber{"CubesHeadless", {"--demo-cubes", "10", "--headless"}, "--demo-cubes"},
        BadNumber{"ColorCheckPastInt", {"--color-check", "4294967296"}, "--color-check"}),
    [](const ::testing::TestParamInfo<BadNumber>& info) { return std::string(info.param.name); });

TEST(CommandLine, MessagesQuoteAHugeArgumentCutShort) {
  // A digit followed by 1048576 letters: it begins like a number but is none, and it is far too
  // long to print whole.
  const std::string huge = "9" + std::string(1 << 20, 'x');
  // One case for each kind of argument that is quoted back, since each has to shorten it.
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"unknown option", {huge}},
      {"seconds", {"--headless", "--seconds", huge}},
      {"time scale", {"--headless", "--time-scale", huge}},
      {"screenshot time", {"--screenshot", "a.png", "--at", huge}},
      {"whole number", {"--width", huge}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParseResult r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.options);
    // The failure output is cut to 200 characters too, so a broken limit does not flood the test
    // log.
    EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 200);
    EXPECT_NE(r.error.find("\"9xxx"), std::string::npos) << r.error.substr(0, 200);
    EXPECT_NE(r.error.find("..."), std::string::npos) << r.error.substr(0, 200);
  }
}

// The limits themselves are allowed: 1000000 seconds, time scales 0.01 and 1000, no cubes at all
// and 3600 for the bench.
TEST(CommandLine, AcceptsTheEdgesOfEveryRange) {
  const ParseResult r = ParseCommandLine({"--headless", "--seconds", "1000000", "--time-scale", "1000"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->timeScale, 1000.0f);
  EXPECT_TRUE(r.options->HeadlessPaced()) << "a pace was asked for";
  const ParseResult slow = ParseCommandLine({"--headless", "--seconds", "1", "--time-scale", "0.01"});
  ASSERT_TRUE(slow.options) << slow.error;
  // Exact equality holds only if the parsed text ends up as the same float as the literal.
  EXPECT_EQ(slow.options->timeScale, 0.01f);
  const ParseResult cubes = ParseCommandLine({"--demo-cubes", "0", "--bench-render", "3600"});
  ASSERT_TRUE(cubes.options) << cubes.error;
  EXPECT_EQ(cubes.options->demoCubes, 0);
}

// "max" is the one word --time-scale takes in place of a number, and it means no pace. When the
// flag is repeated the last one wins, so "max" followed by 1 is paced.
TEST(CommandLine, HeadlessRunsFlatOutUnlessAPaceIsAsked) {
  const struct {
    std::vector<std::string> args;
    bool paced;
  } cases[] = {
      {{"--headless"}, false},
      {{"--headless", "--time-scale", "max"}, false},
      {{"--headless", "--time-scale", "4"}, true},
      {{"--headless", "--time-scale", "max", "--time-scale", "1"}, true},
  };
  for (const auto& c : cases) {
    const ParseResult r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->HeadlessPaced(), c.paced) << c.args.back();
  }
}

TEST(HeadlessPacer, KeepsFramesOnTheirDueTimesAndLetsGoOfLostTime) {
  constexpr double kFrame = 1.0 / 60;
  HeadlessPacer pacer(kFrame, true);
  EXPECT_DOUBLE_EQ(pacer.SleepBeforeFrame(0.0), 0.0) << "the first frame is due at once";
  EXPECT_NEAR(pacer.SleepBeforeFrame(0.004), kFrame - 0.004, 1e-12) << "the second waits for its slot";
  // Being 1 ms late does not move the schedule: the next frame is still due at 3/60 s and the one
  // after it at 4/60 s.
  EXPECT_NEAR(pacer.SleepBeforeFrame(2 * kFrame + 0.001), 0.0, 1e-12) << "late: no sleep";
  EXPECT_NEAR(pacer.SleepBeforeFrame(3 * kFrame), 0.0, 1e-12) << "on time";
  EXPECT_NEAR(pacer.SleepBeforeFrame(3 * kFrame + 0.001), kFrame - 0.001, 1e-12);
  // A stall of a second: the frames after it are not raced to win it back.
  EXPECT_DOUBLE_EQ(pacer.SleepBeforeFrame(1.5), 0.0);
  // The stalled frame became the new starting point, so the next is due one whole frame after 1.5
  // s.
  EXPECT_NEAR(pacer.SleepBeforeFrame(1.5), kFrame, 1e-12);

  // With pacing off the answer is exactly 0, even for frames asked for at the same instant.
  HeadlessPacer flat(kFrame, false);
  for (double t : {0.0, 0.0, 0.0}) EXPECT_EQ(flat.SleepBeforeFrame(t), 0.0);
}

}  // namespace
}  // namespace cs
