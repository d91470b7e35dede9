// Input scripts: parsing with line-numbered errors, and playback into Input in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

using Type = InputScript::Command::Type;

// ---- parsing ------------------------------------------------------------------------------

TEST(InputScriptParse, ReadsEveryCommandSkippingCommentsAndBlankLines) {
  const InputScript s = InputScript::Parse(
      "# a whole-line comment\n"
      "\n"
      "wait 0.5   # trailing comment\n"
      "  down 10 20\n"
      "move -3.5 +4e1\n"
      "up\n"
      "tap 1 2\r\n"
      "drag 0 0 100 50 1.5\n"
      "key Escape\n"
      "dump out/state at 1.json\n",
      "s.txt");
  const auto& c = s.Commands();
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].type, Type::Wait);
  EXPECT_EQ(c[0].seconds, 0.5f);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].type, Type::Down);
  EXPECT_EQ(c[1].from, glm::vec2(10, 20));
  EXPECT_EQ(c[2].type, Type::Move);
  // A leading plus and an exponent are both valid in a number, so "+4e1" reads as 40.
  EXPECT_EQ(c[2].from, glm::vec2(-3.5f, 40));
  EXPECT_EQ(c[3].type, Type::Up);
  EXPECT_EQ(c[4].type, Type::Tap);
  EXPECT_EQ(c[5].type, Type::Drag);
  EXPECT_EQ(c[5].to, glm::vec2(100, 50));
  EXPECT_EQ(c[5].seconds, 1.5f);
  EXPECT_EQ(c[6].key, Key::Escape);
  EXPECT_EQ(c[7].type, Type::Dump);
  // The file name is the rest of the line, so the spaces inside it survive instead of splitting it
  // into arguments.
  EXPECT_EQ(c[7].file, "out/state at 1.json");
  EXPECT_EQ(c[7].line, 10);
  // Only the wait (0.5) and the drag (1.5) carry seconds; taps, keys and the rest add nothing to
  // the total.
  EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
}

// One rejected script line and the text expected after the "script.txt:4: " prefix.
struct BadLine {
  const char* line;
  const char* message;
};

TEST(InputScriptParse, BadLineIsRejectedNamingItsLine) {
  // Command names are case-sensitive, so "Wait" is unknown. A number must use up its whole word
  // ("1x" fails) and be finite: "nan" and the overflowing "1e999" are both bad numbers.
  const BadLine cases[] = {
      {"jump 1 2", "unknown command \"jump\""},
      {"Wait 1", "unknown command \"Wait\""},
      {"wait 1x", "bad number \"1x\""},
      {"wait", "\"wait\" needs SECONDS (1 argument), got 0"},
      {"wait -1", "negative time \"-1\""},
      {"wait nan", "bad number \"nan\""},
      {"down 1", "\"down\" needs X Y (2 arguments), got 1"},
      {"move 1 2 3", "\"move\" needs X Y (2 arguments), got 3"},
      {"tap 1 y", "bad number \"y\""},
      {"up 1 2", "\"up\" takes no arguments, got 2"},
      {"drag 0 0 1 1", "\"drag\" needs X1 Y1 X2 Y2 SECONDS (5 arguments), got 4"},
      {"drag 0 0 1 1 -2", "negative time \"-2\""},
      {"key", "\"key\" needs NAME (1 argument), got 0"},
      {"key jump", "unknown key \"jump\""},
      {"dump   # no file", "\"dump\" needs a file name"},
      {"down 1e999 0", "bad number \"1e999\""},
  };
  for (const BadLine& c : cases) {
    // Three lines come first, one a comment and one blank, so the bad line is number 4 only if the
    // parser counts the skipped lines too.
    const std::string text = std::string("# header\n\nwait 0.5\n") + c.line + "\nwait 1\n";
    try {
      InputScript::Parse(text, "script.txt");
      // Reached only when Parse does not throw. The failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const InputScript::Error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("script.txt:4: ") + c.message) << c.line;
      EXPECT_EQ(e.Line(), 4);
    }
  }
}

TEST(InputScriptParse, MissingFileNamesTheFile) {
  try {
    InputScript::Load("/nonexistent/dir/script.txt");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const InputScript::Error& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/dir/script.txt: cannot open the script");
    // No line is to blame when the file can't be opened, so the number is 0 and the message leaves
    // it out.
    EXPECT_EQ(e.Line(), 0);
  }
}

// ---- playback -----------------------------------------------------------------------------

struct Snapshot {
  double time;
  // Down and up mark a change within the frame, while held is the state at its end. A press and
  // release in one frame therefore give down and up without held.
  bool down, held, up;
  glm::vec2 position;
};

// Member order matters: input's initializer calls into world, so world has to be declared first.
struct ScriptFixture : ::testing::Test {
  World world;
  Input& input = world.AddSystem<Input>();
  ScriptedInput* player = nullptr;
  std::vector<std::pair<std::string, double>> dumps;

  // Call this before the first Frame(), since player is null until then. The dump callback writes
  // no file; it notes the name and the game time at which the dump ran.
  void Load(const std::string& text) {
    player = &world.AddSystem<ScriptedInput>(input, InputScript::Parse(text, "test.txt"),
                                             [this](const std::string& f) { dumps.emplace_back(f, world.Time()); });
  }
  Snapshot Frame(float dt) {
    world.Step(dt);
    return {world.Time(), input.PointerDown(), input.PointerHeld(), input.PointerUp(), input.PointerPosition()};
  }
};

// The release waits for the next frame, so the script isn't finished after the first one even
// though no command follows the tap.
TEST_F(ScriptFixture, TapIsDownThenUpOneFrameLater) {
  Load("tap 10 20\n");
  Snapshot f1 = Frame(0.1f);
  EXPECT_TRUE(f1.down && f1.held && !f1.up) << "the tap shows in the first frame";
  EXPECT_EQ(f1.position, glm::vec2(10, 20));
  EXPECT_FALSE(player->Finished());
  Snapshot f2 = Frame(0.1f);
  EXPECT_TRUE(!f2.down && !f2.held && f2.up);
  EXPECT_EQ(f2.position, glm::vec2(10, 20));
  EXPECT_TRUE(player->Finished());
}

// Space goes down in frame 1. Frame 2 releases it and presses D, and frame 3 releases D, so two
// keys take three frames.
TEST_F(ScriptFixture, KeyIsPressedForOneFrame) {
  Load("key space\nkey d\n");
  Frame(0.1f);
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  Frame(0.1f);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_TRUE(input.GetKeyDown(Key::D)) << "the next command goes on in the release frame";
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  Frame(0.1f);
  EXPECT_TRUE(input.GetKeyUp(Key::D));
  EXPECT_TRUE(player->Finished());
}

// None of these commands takes time, so all three run in one frame. The pointer is already
// released at its end, and "up" has no position of its own, so the last move's (5, 6) stays.
TEST_F(ScriptFixture, DownMoveUpQueueAtOnce) {
  Load("down 1 1\nmove 5 6\nup\n");
  Snapshot f = Frame(0.1f);
  EXPECT_TRUE(f.down && !f.held && f.up);
  EXPECT_EQ(f.position, glm::vec2(5, 6));
  EXPECT_TRUE(player->Finished());
}

// The first frame presses at the start point although 0.1 s has already passed. Frame 5, at 0.5 s,
// is halfway at (50, 25), and frame 10, at 1.0 s, releases on the exact end point.
TEST_F(ScriptFixture, DragMovesAlongTheLineAndReleasesAtTheEnd) {
  Load("drag 0 0 100 50 1\n");
  std::vector<Snapshot> frames;
  for (int i = 0; i < 12; ++i) frames.push_back(Frame(0.1f));
  EXPECT_TRUE(frames[0].down);
  EXPECT_EQ(frames[0].position, glm::vec2(0, 0));
  // Frame k (1-based) is at game time 0.1 k; the drag began at time 0.
  EXPECT_NEAR(frames[4].position.x, 50.0f, 1e-3f);
  EXPECT_NEAR(frames[4].position.y, 25.0f, 1e-3f);
  for (int i = 1; i < 9; ++i) {
    EXPECT_TRUE(frames[i].held && !frames[i].down && !frames[i].up) << "frame " << i + 1;
    EXPECT_GT(frames[i].position.x, frames[i - 1].position.x) << "frame " << i + 1;
  }
  EXPECT_TRUE(frames[9].up) << "released at time 1.0";
  EXPECT_FALSE(frames[9].held);
  EXPECT_EQ(frames[9].position, glm::vec2(100, 50));
  EXPECT_FALSE(frames[10].up || frames[10].held);
  EXPECT_TRUE(player->Finished());
}

// A drag of zero seconds is due to end at once, but its release is still put off by a frame so
// that the press is seen as held.
TEST_F(ScriptFixture, ShortDragStillHoldsForOneFrame) {
  Load("drag 0 0 10 10 0\n");
  Snapshot f1 = Frame(0.1f);
  EXPECT_TRUE(f1.down && f1.held && !f1.up);
  Snapshot f2 = Frame(0.1f);
  EXPECT_TRUE(f2.up);
  EXPECT_EQ(f2.position, glm::vec2(10, 10));
}

TEST_F(ScriptFixture, WaitCountsScaledGameTime) {
  struct Case {
    float timeScale;
    int pressFrame;  // frames of 0.1 real seconds until a one-second wait is over
  };
  for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}, Case{4.0f, 3}}) {
    // Each case gets its own world, so game time starts from zero and no time scale carries over.
    World w;
    w.SetTimeScale(c.timeScale);
    Input& in = w.AddSystem<Input>();
    w.AddSystem<ScriptedInput>(in, InputScript::Parse("wait 1\ndown 3 3\n", "t"));
    // Zero means no press was seen yet. At scale 4 a frame adds 0.4 s, so the wait ends in frame
    // 3, at 1.2 s; at scale 0.5 it takes 20 frames, within the limit of 30.
    int pressed = 0;
    for (int frame = 1; frame <= 30 && pressed == 0; ++frame) {
      w.Step(0.1f);
      if (in.PointerDown()) pressed = frame;
    }
    EXPECT_EQ(pressed, c.pressFrame) << "time scale " << c.timeScale;
  }
}

// Each wait counts from when the last one was due, not from the frame that noticed it. The second
// wait thus ends at 1.0 + 0.5 = 1.5; counted from the press at 1.2 it would end at 1.7, and the
// dump would slip to the frame at 1.8.
TEST_F(ScriptFixture, WaitsDoNotDriftWithTapsOrFrameLength) {
  // Frames of 0.3 s: taps take a frame each, yet the second tap is due at exactly 1.0 s.
  Load("tap 1 1\nwait 1\ntap 2 2\nwait 0.5\ndump end.json\n");
  std::vector<double> pressTimes;
  for (int i = 0; i < 8; ++i) {
    if (Frame(0.3f).down) pressTimes.push_back(world.Time());
  }
  ASSERT_EQ(pressTimes.size(), 2u);
  EXPECT_NEAR(pressTimes[0], 0.3, 1e-6);
  EXPECT_NEAR(pressTimes[1], 1.2, 1e-6) << "first frame at or after 1.0";
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].first, "end.json");
  EXPECT_NEAR(dumps[0].second, 1.5, 1e-6) << "first frame at or after 1.5";
}

TEST_F(ScriptFixture, DumpRunsInTheLatePhaseOfItsFrame) {
  // Moves one unit per Update, so x tells how many updates have run.
  struct Mover : Component {
    void Update() override { GetNode().SetLocalPosition(GetNode().LocalPosition() + glm::vec3(1, 0, 0)); }
  };
  Node& n = world.CreateNode("mover");
  n.AddComponent<Mover>();
  // The mover never reaches -1, so this value surviving would mean the dump never ran.
  float xAtDump = -1;
  player = &world.AddSystem<ScriptedInput>(input, InputScript::Parse("wait 0.2\ndump a\n", "t"),
                                           [&](const std::string&) { xAtDump = n.LocalPosition().x; });
  // The wait ends in frame 2. A dump before that frame's Update would see 1, and one in frame 3
  // would see 3.
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_EQ(xAtDump, 2.0f) << "the dump sees the Update of its own frame (the second)";
}

}  // namespace
}  // namespace cs
