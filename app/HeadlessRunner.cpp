#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "content/ShopVersion.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "analytics/AnalyticsInitializer.h"
#include "platform/sdk/JsonLinesSdks.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SaveFolder.h"

namespace cs {

namespace {
nlohmann::json DumpNode(const Node& n) {
  nlohmann::json j;
  j["name"] = n.Name();
  j["active"] = n.ActiveSelf();
  const glm::vec3 p = n.Position();
  j["position"] = {p.x, p.y, p.z};
  if (n.ChildCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < n.ChildCount(); ++i) children.push_back(DumpNode(*n.Child(i)));
    j["children"] = std::move(children);
  }
  return j;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << '\n';
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return static_cast<bool>(out);
}
}  // namespace

nlohmann::json DumpState(const World& world) {
  nlohmann::json j;
  j["version"] = ShopContentVersion();
  j["time"] = world.Time();
  j["frames"] = world.FrameCount();
  j["scene"] = world.SceneName();
  nlohmann::json roots = nlohmann::json::array();
  for (std::size_t i = 0; i < world.RootCount(); ++i) roots.push_back(DumpNode(*world.Root(i)));
  j["nodes"] = std::move(roots);
  return j;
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

  const std::filesystem::path folder = options.saveDir.empty() ? DefaultSaveFolder() : std::filesystem::path(options.saveDir);
  std::shared_ptr<FileSettingsStore> store = FileSettingsStore::Open(folder);
  Settings::Install(store);
  JsonLinesSdks::SetFolder(folder);
  Quillon::VelaAnalyticsIntegration::AnalyticsInitializer::Initialize();
  World world;
  world.SetTimeScale(options.timeScale);
  Input& input = world.AddSystem<Input>();
  ScriptedInput* player = nullptr;
  bool dumpFailed = false;
  if (script) {
    player = &world.AddSystem<ScriptedInput>(input, std::move(*script), [&world, &dumpFailed](const std::string& file) {
      if (!WriteText(file, DumpState(world).dump(2))) {
        Log::Error("could not write the state dump to {}", file);
        dumpFailed = true;
      }
    });
  }
  const float frame = options.frameStep;
  double real = 0;
  while (world.Time() + 1e-9 < options.seconds) {
    world.Step(frame);
    real += frame;
    store->Tick(real);
  }
  store->Flush();
  if (player != nullptr && !player->Finished()) {
    Log::Warn("{}: the run ended after {:.3f} s with the script at line {}", options.script, world.Time(), player->NextLine());
  }
  if (!options.dumpState.empty()) {
    if (!WriteText(options.dumpState, DumpState(world).dump(2))) {
      Log::Error("could not write the state dump to {}", options.dumpState);
      return 1;
    }
  }
  return dumpFailed ? 1 : 0;
}

}  // namespace cs
