/*
 * Feeds ParseCommandLine lists of separate arguments and checks the ParseResult that comes back.
 * An accepted list fills options, which the first test reads field by field. A rejected list
 * leaves options empty and puts the reason in error, which the second test searches for an
 * expected fragment.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace cs {
namespace {

TEST(DesktopOptions, ParsesScreenshotBenchAndWindowOptions) {
  const ParseResult shot = ParseCommandLine(
      {"--screenshot", "out.png", "--at", "2.5", "--width", "640", "--height", "360", "--demo-cubes", "2000"});
  // Fatal on failure, because the lines below dereference options and an empty one must not be
  // read.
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

  // The mode decides where --at lands: beside --screenshot its 2.5 went to screenshotAt, beside
  // --bench-render its 240 goes to benchAt.
  const ParseResult full = ParseCommandLine({"--bench-render", "10", "--at", "240", "--bench-shoppers", "20"});
  ASSERT_TRUE(full.options) << full.error;
  EXPECT_EQ(full.options->benchAt, 240.0) << "--at is the bench's warm-up";
  EXPECT_EQ(full.options->benchShoppers, 20);

  const ParseResult dev = ParseCommandLine({"--color-check", "4", "--dev"});
  ASSERT_TRUE(dev.options) << dev.error;
  EXPECT_EQ(dev.options->colorCheck, 4);
  EXPECT_TRUE(dev.options->dev);
}

TEST(DesktopOptions, RejectsWhatCannotRunWithAMessageNamingTheFlag) {
  // The second string need only occur somewhere in the error, so the wording around it may change.
  // For the ranges, 0 and 51 shoppers and colour checks -1 and 5 are refused, while the test above
  // accepts 20 and 4.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--screenshot"}, "--screenshot"},
      {{"--at", "2"}, "--at needs --screenshot"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
      {{"--screenshot", "a.png", "--headless"}, "--screenshot"},
      {{"--bench-render", "3", "--headless"}, "--bench-render"},
      {{"--bench-render", "0"}, "--bench-render"},
      {{"--screenshot", "a.png", "--bench-render", "3"}, "separate"},
      {{"--bench-shoppers", "20"}, "--bench-shoppers needs --bench-render or --screenshot"},
      {{"--bench-render", "3", "--bench-shoppers", "0"}, "--bench-shoppers"},
      {{"--bench-render", "3", "--bench-shoppers", "51"}, "--bench-shoppers"},
      {{"--bench-render", "3", "--bench-shoppers", "5", "--demo-cubes", "10"}, "--demo-cubes"},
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
