#include "app/HeadlessRunner.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "app/GameSession.h"
#include "app/HeadlessPacer.h"
#include "characters/Player.h"
#include "content/ShopVersion.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "goods/ItemShelves.h"
#include "goods/StockBox.h"
#include "goods/Truck.h"
#include "platform/application/Application.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"
#include "goods/GoodsKinds.h"
#include "goods/TruckBox.h"
#include "stations/Unpacking.h"

namespace cs {

namespace {

constexpr int kKinds = kGoodsKinds;
using KindCounts = std::array<int, kKinds>;

void CountKinds(const ItemBox& box, KindCounts& counts) {
  for (const Item* item : box.MyItems()) {
    if (item != nullptr && item->myID >= 0 && item->myID < kKinds) ++counts[static_cast<std::size_t>(item->myID)];
  }
}

nlohmann::json Vec(const glm::vec3& p) { return {p.x, p.y, p.z}; }

nlohmann::json Container(const std::string& name, const ItemBox& box) {
  KindCounts kinds{};
  CountKinds(box, kinds);
  return {{"name", name},
          {"kind", box.myID},
          {"active", box.GetNode().ActiveInHierarchy()},
          {"count", box.MyItemCount()},
          {"capacity", box.maxItemCount.Value()},
          {"kinds", kinds}};
}

/// A cardboard box: its own count, and the goods inside it by kind.
nlohmann::json Cardboard(const TruckBox* box) {
  if (box == nullptr) return nullptr;
  return Container(box->GetNode().Name(), *box);
}

const char* WorkerModeName(Worker::Mode m) {
  switch (m) {
    case Worker::Mode::Idle: return "Idle";
    case Worker::Mode::Search: return "Search";
    case Worker::Mode::Shelves: return "Shelves";
    case Worker::Mode::Move: return "Move";
    case Worker::Mode::Unpacking: return "Unpacking";
    case Worker::Mode::UnpackingDurationEnd: return "UnpackingDurationEnd";
    case Worker::Mode::Register: return "Register";
    case Worker::Mode::PlayUnpacking: return "PlayUnpacking";
    case Worker::Mode::PlayRegister: return "PlayRegister";
  }
  return "None";
}

const char* TruckModeName(int id) {
  switch (id) {
    case static_cast<int>(Truck::TruckMode::In): return "In";
    case static_cast<int>(Truck::TruckMode::Stay): return "Stay";
    case static_cast<int>(Truck::TruckMode::Out): return "Out";
    default: return "None";
  }
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << '\n';
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

nlohmann::json DumpState(const World& world) {
  nlohmann::json j;
  j["version"] = ShopContentVersion();
  j["time"] = world.Time();
  j["frames"] = world.FrameCount();
  j["scene"] = world.SceneName();

  nlohmann::json saved = nlohmann::json::object();
  if (const auto* manager = world.FindComponent<LevelValueManager>(true)) {
    for (const LevelValue* v : manager->levelValues) {
      if (v != nullptr && v->IsBound()) saved[v->SampleName()] = v->Value();
    }
  }
  j["saved"] = std::move(saved);

  // Where every goods piece is, by kind: each place's count of that kind.
  std::array<nlohmann::json, kKinds> goods;
  for (auto& g : goods) g = nlohmann::json::object();
  auto add = [&goods](const char* place, const KindCounts& counts) {
    for (int k = 0; k < kKinds; ++k) {
      auto& slot = goods[static_cast<std::size_t>(k)][place];
      slot = (slot.is_number() ? slot.get<int>() : 0) + counts[static_cast<std::size_t>(k)];
    }
  };

  nlohmann::json containers = nlohmann::json::object();
  {
    std::vector<StockBox*> boxes;
    world.FindComponents(boxes, true);
    nlohmann::json list = nlohmann::json::array();
    KindCounts counts{};
    for (const StockBox* b : boxes) {
      list.push_back(Container(b->GetNode().Name(), *b));
      CountKinds(*b, counts);
    }
    containers["stock"] = std::move(list);
    add("stock", counts);
  }
  {
    std::vector<ItemShelves*> shelves;
    world.FindComponents(shelves, true);
    nlohmann::json list = nlohmann::json::array();
    KindCounts counts{};
    for (const ItemShelves* s : shelves) {
      list.push_back(Container(s->GetNode().Name(), *s));
      CountKinds(*s, counts);
    }
    containers["shelves"] = std::move(list);
    add("shelf", counts);
  }

  nlohmann::json station = nullptr;
  if (const Unpacking* u = world.FindComponent<Unpacking>(true)) {
    nlohmann::json queues = nlohmann::json::array();
    KindCounts queued{};
    for (int kind = 0; kind < kGoodsKinds; ++kind) {
      const ItemBox* q = u->SelfBox(kind);
      if (q == nullptr) continue;
      nlohmann::json entry = Container(q->GetNode().Name(), *q);
      KindCounts inside{};
      for (const Item* item : q->MyItems()) {
        if (const auto* box = dynamic_cast<const TruckBox*>(item)) CountKinds(*box, inside);
      }
      entry["goods"] = inside;
      for (int k = 0; k < kKinds; ++k) queued[static_cast<std::size_t>(k)] += inside[static_cast<std::size_t>(k)];
      queues.push_back(std::move(entry));
    }
    containers["queues"] = std::move(queues);
    add("queue", queued);
    KindCounts tray{}, emptying{};
    if (const TruckBox* b = u->CurrentBox()) CountKinds(*b, tray);
    if (const TruckBox* b = u->PrevBox(); b != nullptr && b != u->CurrentBox()) CountKinds(*b, emptying);
    containers["tray"] = Cardboard(u->CurrentBox());
    containers["emptying"] = u->PrevBox() != u->CurrentBox() ? Cardboard(u->PrevBox()) : nullptr;
    add("tray", tray);
    add("emptying", emptying);

    const Worker* occupant = u->CurrentWorker();
    station = {{"occupant", occupant != nullptr ? nlohmann::json(occupant->GetNode().Name()) : nlohmann::json(nullptr)},
               {"inviting", u->IsInviting()},
               {"box", u->CurrentBox() != nullptr ? nlohmann::json(u->CurrentBox()->myID) : nlohmann::json(nullptr)},
               {"playNow", u->IsPlayNow()},
               {"gauge", occupant != nullptr ? occupant->EventTimer() : 0.0f},
               {"gaugeShown", u->gaugeBase != nullptr && u->gaugeBase->ActiveInHierarchy()},
               {"waitingBoxes", u->MyItemCount()}};
  }
  j["unpacking"] = std::move(station);

  nlohmann::json truck = nullptr;
  if (const Truck* t = world.FindComponent<Truck>(true)) {
    KindCounts onTruck{};
    for (const Item* item : t->MyItems()) {
      if (const auto* box = dynamic_cast<const TruckBox*>(item)) CountKinds(*box, onTruck);
    }
    nlohmann::json c = Container(t->GetNode().Name(), *t);
    c["goods"] = onTruck;
    containers["truck"] = std::move(c);
    add("truck", onTruck);
    truck = {{"mode", TruckModeName(t->CurrentModeId())},
             {"modeId", t->CurrentModeId()},
             {"speed", t->Speed()},
             {"position", Vec(t->GetNode().Position())}};
  }
  j["truck"] = std::move(truck);

  nlohmann::json player = nullptr;
  if (const Player* p = world.FindComponent<Player>(true)) {
    if (p->myBox != nullptr) {
      containers["carried"] = Container(p->myBox->GetNode().Name(), *p->myBox);
      KindCounts carried{};
      CountKinds(*p->myBox, carried);
      add("carried", carried);
    }
    player = {{"mode", WorkerModeName(p->CurrentMode())},
              {"modeId", p->CurrentModeId()},
              {"position", Vec(p->GetNode().Position())},
              {"carrying", p->MyItemCount()},
              {"gauge", p->EventTimer()}};
  }
  j["player"] = std::move(player);
  j["containers"] = std::move(containers);

  KindCounts idle{};
  for (int k = 0; k < kKinds; ++k) {
    idle[static_cast<std::size_t>(k)] = static_cast<int>(PoolManager::IdleCount(Templates::PieceName(k)));
  }
  add("pool", idle);
  nlohmann::json byKind = nlohmann::json::object();
  for (int k = 0; k < kKinds; ++k) byKind[std::to_string(k)] = std::move(goods[static_cast<std::size_t>(k)]);
  j["goods"] = std::move(byKind);
  return j;
}

std::string SummaryText(const nlohmann::json& s) {
  std::string out = fmt::format("after {:.1f} s of game time in scene \"{}\":\n", s.value("time", 0.0),
                                s.value("scene", std::string()));
  if (s.contains("goods")) {
    for (int k = 0; k < kKinds; ++k) {
      const auto& g = s["goods"][std::to_string(k)];
      if (!g.is_object()) continue;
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
  session.onDump = [&world, &dumpFailed](const std::string& file) {
    if (!WriteText(file, DumpState(world).dump(2))) {
      Log::Error("could not write the state dump to {}", file);
      dumpFailed = true;
    }
  };
  try {
    GameSession::Setup(world, std::move(session));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cornershop: the shop could not be set up: %s\n", e.what());
    return 1;
  }
  const auto* player = world.GetSystem<ScriptedInput>();
  const auto playStart = std::chrono::steady_clock::now();

  // Each frame stands for `frame` real seconds: the store's auto-flush clock advances by that much
  // (so it saves, and retries a failing folder, at its own cadence), and a paced run waits for it.
  const float frame = options.frameStep;
  HeadlessPacer pacer(frame, options.HeadlessPaced());
  while (world.Time() + 1e-9 < options.seconds && !Application::IsQuitRequested()) {
    if (pacer.IsPaced()) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
      const double sleep = pacer.SleepBeforeFrame(elapsed);
      if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    world.Step(frame);
    process.Tick(frame);
  }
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
