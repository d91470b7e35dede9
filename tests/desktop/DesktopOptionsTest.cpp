#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace cs {
namespace {

TEST(DesktopOptions, ParsesScreenshotBenchAndWindowOptions) {
  const ParseResult shot = ParseCommandLine(
      {"--screenshot", "out.png", "--at", "2.5", "--width", "640", "--height", "360", "--demo-cubes", "2000"});
  ASSERT_TRUE(shot.options) << shot.error;
  EXPECT_EQ(shot.options->screenshot, "out.png");
  EXPECT_EQ(shot.options->screenshotAt, 2.5);
  EXPECT_EQ(shot.options->width, 640);
  EXPECT_EQ(shot.options->height, 360);
  EXPECT_EQ(shot.options->demoCubes, 2000);
  EXPECT_FALSE(shot.options->headless);

  const ParseResult bench = ParseCommandLine({"--bench-render", "5", "--fullscreen"});
  ASSERT_TRUE(bench.options) << bench.error;
  EXPECT_EQ(bench.options->benchRender, 5.0);
  EXPECT_TRUE(bench.options->fullscreen);
  EXPECT_EQ(bench.options->colorCheck, 0);
  EXPECT_FALSE(bench.options->dev);

  const ParseResult dev = ParseCommandLine({"--color-check", "4", "--dev"});
  ASSERT_TRUE(dev.options) << dev.error;
  EXPECT_EQ(dev.options->colorCheck, 4);
  EXPECT_TRUE(dev.options->dev);
}

TEST(DesktopOptions, RejectsWhatCannotRunWithAMessageNamingTheFlag) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--screenshot"}, "--screenshot"},
      {{"--at", "2"}, "--at needs --screenshot"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
      {{"--screenshot", "a.png", "--headless"}, "--screenshot"},
      {{"--bench-render", "3", "--headless"}, "--bench-render"},
      {{"--bench-render", "0"}, "--bench-render"},
      {{"--screenshot", "a.png", "--bench-render", "3"}, "separate"},
      {{"--width", "10"}, "--width"},
      {{"--height", "720.5"}, "--height"},
      {{"--demo-cubes", "many"}, "--demo-cubes"},
      {{"--color-check"}, "--color-check"},
      {{"--color-check", "5"}, "--color-check"},
      {{"--color-check", "-1"}, "--color-check"},
      {{"--color-check", "1.5"}, "--color-check"},
      {{"--color-check", "2", "--headless"}, "--color-check"},
  };
  for (const auto& [args, named] : cases) {
    const ParseResult r = ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args.front();
    EXPECT_NE(r.error.find(named), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace cs
