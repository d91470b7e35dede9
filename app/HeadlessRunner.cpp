/*
 * Plays the shop frame by frame and turns the result into files, text and an exit status. The
 * outer RunHeadless loads the script and starts the GameProcess; the inner one builds the World,
 * steps it until the time is up or a quit is requested, then writes its reports while that World
 * is still alive. Scripted dumps and the final dump share DumpState and WriteText. Status 2 means
 * an unusable script, 1 a failed start, set-up or write.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "app/GameSession.h"
#include "app/HeadlessPacer.h"
#include "app/PacingReport.h"
#include "content/ShopStateDump.h"
#include "content/Templates.h"
#include "goods/GoodsKinds.h"
#include "platform/application/Application.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << '\n';
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  // Closing pushes out what is still buffered, so a write that fails only then, on a full disk
  // say, still shows in the state returned next.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

nlohmann::json DumpState(const World& world) { return ShopStateDump::Write(world); }

std::string SummaryText(const nlohmann::json& s) {
  std::string out = fmt::format("after {:.1f} s of game time in scene \"{}\":\n", s.value("time", 0.0),
                                s.value("scene", std::string()));
  if (s.contains("goods")) {
    for (int k = 0; k < kGoodsKinds; ++k) {
      const auto& g = s["goods"][std::to_string(k)];
      if (!g.is_object()) continue;
      // Units being emptied are counted with the tray: tray 3 and emptying 2 print as tray 5.
      out += fmt::format("  {:<8} truck {} · queues {} · tray {} · stock {} · carried {} · shelves {}\n",
                         Templates::GoodsName(k), g.value("truck", 0), g.value("queue", 0),
                         g.value("tray", 0) + g.value("emptying", 0), g.value("stock", 0), g.value("carried", 0),
                         g.value("shelf", 0));
    }
  }
  if (s.contains("player") && s["player"].is_object()) {
    const auto& p = s["player"];
    out += fmt::format("  player   {} at ({:.1f}, {:.1f}), carrying {}\n", p.value("mode", std::string()),
                       p["position"][0].get<double>(), p["position"][2].get<double>(), p.value("carrying", 0));
  }
  if (s.contains("truck") && s["truck"].is_object()) {
    out += fmt::format("  truck    {}\n", s["truck"].value("mode", std::string()));
  }
  if (s.contains("saved")) {
    for (const auto& [key, value] : s["saved"].items()) {
      // rfind at position 0 is a prefix test, so a key with a suffix after CurrentMoney matches
      // too.
      if (key.rfind("CurrentMoney", 0) == 0) out += fmt::format("  money    {}\n", value.get<int>());
    }
  }
  return out;
}

int RunHeadless(const CommandLineOptions& options) {
  // The script is checked whole before anything runs (or touches the save folder).
  std::optional<InputScript> script;
  if (!options.script.empty()) {
    try {
      script = InputScript::Load(options.script);
    } catch (const InputScript::Error& e) {
      std::fprintf(stderr, "cornershop: %s\n", e.what());
      return 2;
    }
  }
  std::string error;
  std::unique_ptr<GameProcess> process = GameProcess::Start(options, error);
  if (!process) {
    std::fprintf(stderr, "cornershop: %s\n", error.c_str());
    return 1;
  }
  // The status is settled before Shutdown makes its last flush, so a save that fails there does
  // not alter it.
  const int status = RunHeadless(options, *process, std::move(script));
  process->Shutdown();
  return status;
}

int RunHeadless(const CommandLineOptions& options, GameProcess& process, std::optional<InputScript> script) {
  const auto wallStart = std::chrono::steady_clock::now();
  World world;
  // Flat out: game time still advances in the same fixed frames, so a run at "max" plays exactly
  // what a run at scale 1 plays.
  world.SetTimeScale(options.timeScaleMax ? 1.0f : options.timeScale);
  bool dumpFailed = false;
  GameSession::Options session;
  session.script = std::move(script);
  session.hireStaff = options.hireStaff;
  session.bot = options.bot;
  // The handler is handed on to the world's ScriptedInput and called during play, so both captured
  // locals must outlive the frame loop. A failed dump does not stop the run; it sets the flag that
  // turns the final status into 1.
  session.onDump = [&world, &dumpFailed](const std::string& file) {
    if (!WriteText(file, DumpState(world).dump(2))) {
      Log::Error("could not write the state dump to {}", file);
      dumpFailed = true;
    }
  };
  // Set-up includes loading the first scene. On failure the process is left open here, for its
  // owner to shut down.
  try {
    GameSession::Setup(world, std::move(session));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cornershop: the shop could not be set up: %s\n", e.what());
    return 1;
  }
  const auto* player = world.GetSystem<ScriptedInput>();
  // Added after Setup's systems, so its late hook sees each frame once theirs have run.
  const PacingReport* pacing = options.pacingReport.empty() ? nullptr : &world.AddSystem<PacingReport>();
  // Pacing and the speed figure count from here, so a slow set-up is not taken for lag.
  const auto playStart = std::chrono::steady_clock::now();

  // Each frame stands for `frame` real seconds: the store's auto-flush clock advances by that much
  // (so it saves, and retries a failing folder, at its own cadence), and a paced run waits for it.
  const float frame = options.frameStep;
  HeadlessPacer pacer(frame, options.HeadlessPaced());
  // The margin absorbs rounding in the summed time: at 9.9999999999 of 10 s the run stops instead
  // of playing one more frame.
  while (world.Time() + 1e-9 < options.seconds && !Application::IsQuitRequested()) {
    if (pacer.IsPaced()) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
      const double sleep = pacer.SleepBeforeFrame(elapsed);
      if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    world.Step(frame);
    // Unscaled seconds: at scale 4 a 1/60 s frame moves the game by 4/60 s but the store's clock
    // by 1/60 s.
    process.Tick(frame);
  }
  // Saved before the end time is taken, so the speed figure includes this write.
  process.Flush();
  const auto wallEnd = std::chrono::steady_clock::now();
  if (player != nullptr && !player->Finished()) {
    Log::Warn("{}: the run ended after {:.3f} s with the script at line {}", options.script, world.Time(), player->NextLine());
  }
  if (options.timeScaleMax) {
    const double wall = std::chrono::duration<double>(wallEnd - playStart).count();
    const double setup = std::chrono::duration<double>(playStart - wallStart).count();
    // Standard output carries the dump when it goes there; the figure then goes to the error stream.
    std::FILE* to = options.dumpState == "-" ? stderr : stdout;
    std::fprintf(to, "simulated %.1f s in %.3f s of wall-clock time: %.0f simulated seconds per second (set-up %.0f ms)\n",
                 world.Time(), wall, wall > 0 ? world.Time() / wall : 0.0, setup * 1000.0);
  }
  // A report that cannot be written ends the run here with status 1, before the summary and the
  // final dump.
  if (pacing != nullptr) {
    std::string error;
    if (!pacing->Write(options.pacingReport, error)) {
      std::fprintf(stderr, "cornershop: %s\n", error.c_str());
      return 1;
    }
  }
  if (options.summary) std::fputs(SummaryText(DumpState(world)).c_str(), stdout);
  if (!options.dumpState.empty()) {
    if (!WriteText(options.dumpState, DumpState(world).dump(2))) {
      Log::Error("could not write the state dump to {}", options.dumpState);
      return 1;
    }
  }
  return dumpFailed ? 1 : 0;
}

}  // namespace cs
