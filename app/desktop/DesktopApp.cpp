#include "app/desktop/DesktopApp.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/GameProcess.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/desktop/ColorCheckControl.h"
#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/GlRenderContext.h"
#include "app/desktop/OffscreenTarget.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SdlAudioOutput.h"
#include "app/desktop/UIRenderer.h"
#include "characters/CustomerManager.h"
#include "characters/Human.h"
#include "content/LevelValues.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"
#include "content/BackYardScene.h"
#include "content/TitleScene.h"
#include "platform/application/Application.h"
#include "platform/audio/SoundMixer.h"
#include "platform/graphics/DisplaySettings.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/World.h"
#include "platform/ui/UISystem.h"
#include "presentation/Reloader.h"

namespace cs {

namespace {

using Clock = std::chrono::steady_clock;
// Taken during static initialisation, so "start to first frame" includes window and scene set-up.
const Clock::time_point kProcessStart = Clock::now();
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxStep = 0.1f;  // a stall (dragging the window, a debugger) must not leap the game
constexpr int kScreenshotSamples = 4;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "cornershop: %s\n", message.c_str());
  return 1;
}

struct Session {
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<UIRenderer> ui;
  std::unique_ptr<GlRenderContext> context;
  std::unique_ptr<World> world;
  GraphicsScene* scene = nullptr;
  Input* input = nullptr;
  RenderPipeline* pipeline = nullptr;
  GameProcess* process = nullptr;  ///< the save and SDKs; null for the demo scene and tests
};

// Characters walking in the shop: the player, the hired staff and the shoppers inside.
std::size_t CountCharacters(const World& world) {
  std::vector<Human*> humans;
  world.FindComponents(humans);
  return humans.size();
}

// --bench-shoppers: the game lets one shopper in every 15 s and no more shopper objects than the
// shopper level, so a full shop holds only a few at once. The bench raises the tuning table's
// limit and the level to `count` for this process and lets a shopper in every second, so the
// shop fills to `count` (shoppers wait in the queue while the registers are busy). The level is
// saved like any change, so benches run on a copy of a save.
constexpr float kBenchShopperRate = 1.0f;
static_assert(CommandLineOptions::kMaxBenchShoppers == LevelDesigner::kMaxShoppers);

void RaiseShopperLimit(int count) {
  auto table = std::make_shared<LevelDesigner>(LevelDesigner::Instance());
  table->levelMaxCustomerCount = std::max(table->levelMaxCustomerCount, count);
  LevelDesigner::SetInstance(std::move(table));
}

void FillWithShoppers(World& world, int count) {
  CustomerManager* shoppers = world.FindComponent<CustomerManager>(true);
  if (shoppers == nullptr || shoppers->maxCustomerCount == nullptr) return;
  shoppers->maxCustomerCount->SetValue(count);
  shoppers->customerRate = kBenchShopperRate;
}

void TickSave(Session& s, double realSeconds) {
  if (s.process != nullptr) s.process->Tick(realSeconds);
}

// One frame through the render pipeline into `output` (0: the window).
void Draw(Session& s, glm::ivec2 size, GLuint output = 0) {
  if (size.x <= 0 || size.y <= 0) return;  // minimised
  s.context->BeginFrame(*s.world, output, size);
  s.pipeline->Render(*s.world, *s.context);
}

// The systems the desktop draws and reads, after the scene's own: Input and UISystem (in that
// order, so taps see this frame's pointer) when the scene added none, the render pipeline with
// the colour check, and with --dev the reload key.
void AddDesktopSystems(Session& s, const CommandLineOptions& o) {
  World& world = *s.world;
  s.input = world.GetSystem<Input>();
  if (s.input == nullptr) s.input = &world.AddSystem<Input>();
  if (world.GetSystem<UISystem>() == nullptr) world.AddSystem<UISystem>();
  s.pipeline = world.GetSystem<RenderPipeline>();
  if (s.pipeline == nullptr) s.pipeline = &world.AddSystem<RenderPipeline>();
  ColorCheckControl::Install(world, o.colorCheck);
  if (world.GetSystem<SoundMixer>() == nullptr) world.AddSystem<SoundMixer>().LoadMuteSetting();
  if (o.dev) {
    Node& dev = world.NewNode("Development keys");
    dev.SetSurvivesSceneLoad(true);
    dev.AddComponent<Reloader>();
    world.Spawn(dev);
  }
}

int RunScreenshot(Session& s, const CommandLineOptions& o) {
  const glm::ivec2 size{o.width, o.height};
  s.input->SetScreenSize(size);
  while (s.world->Time() + 1e-9 < o.screenshotAt) {
    s.window->PumpEvents(nullptr);  // keep the window responsive; a screenshot takes no input
    s.world->Step(kFixedFrame);
    TickSave(s, kFixedFrame);
  }
  std::string error;
  // The camera's target is multisampled; the picture it resolves into is not.
  auto target = OffscreenTarget::Create(size, 0, error);
  if (!target) return Fail(error);
  s.context->SetCameraSamples(kScreenshotSamples);
  Draw(s, size, target->Framebuffer());
  std::vector<std::uint8_t> rgb;
  target->ReadRgb(rgb);
  if (!WritePng(o.screenshot, size, rgb, error)) return Fail(error);
  std::printf("cornershop: wrote %s (%dx%d at %.2f game seconds)\n", o.screenshot.c_str(), size.x, size.y,
              s.world->Time());
  std::fflush(stdout);
  return 0;
}

int RunBench(Session& s, const CommandLineOptions& o) {
  s.window->SetVSync(0);
  // The shop opens with empty shelves and no shoppers (neither is saved): --at plays it until it
  // has filled, in fixed steps and undrawn, as a screenshot does.
  s.input->SetScreenSize(s.window->DrawableSize());
  while (s.world->Time() + 1e-9 < o.benchAt) {
    s.window->PumpEvents(nullptr);
    s.world->Step(kFixedFrame);
    TickSave(s, kFixedFrame);
  }
  FrameTimes times;
  times.Reserve(static_cast<std::size_t>(o.benchRender * 2000));
  struct {
    double step = 0, draw = 0, swap = 0;
  } phases;  // seconds over the timed frames
  // The first frames build meshes and warm the driver's caches; they are not what a player sees.
  constexpr int kWarmUpFrames = 30;
  int frame = 0;
  Clock::time_point last = Clock::now();
  const Clock::time_point start = last;
  Clock::time_point measureStart = last;
  while (true) {
    if (!s.window->PumpEvents(s.input)) break;
    const Clock::time_point now = Clock::now();
    const float dt = std::min(static_cast<float>(Seconds(now - last)), kMaxStep);
    const glm::ivec2 size = s.window->DrawableSize();
    s.input->SetScreenSize(size);
    const Clock::time_point stepStart = Clock::now();
    s.world->Step(dt);
    TickSave(s, dt);
    const Clock::time_point drawStart = Clock::now();
    Draw(s, size);
    const Clock::time_point swapStart = Clock::now();
    s.window->Swap();
    // Some drivers (SDL's offscreen one) return from the swap before drawing anything; a frame
    // counts once its pixels are done.
    glFinish();
    const Clock::time_point end = Clock::now();
    if (frame == kWarmUpFrames) measureStart = end;
    if (frame > kWarmUpFrames) {
      times.Record(Seconds(end - last));
      phases.step += Seconds(drawStart - stepStart);
      phases.draw += Seconds(swapStart - drawStart);
      phases.swap += Seconds(end - swapStart);
    }
    last = end;
    ++frame;
    if (frame > kWarmUpFrames && Seconds(end - measureStart) >= o.benchRender) break;
    if (Seconds(end - start) > o.benchRender + 60) break;  // never hang on a stuck driver
  }
  const FrameTimes::Summary sum = times.Summarise();
  const DrawList& list = s.renderer->LastDrawList();
  const glm::ivec2 size = s.window->DrawableSize();
  std::printf(
      "bench-render: %dx%d, %zu instances in %zu draws (%zu triangles), %zu blob shadows, %zu overlay UI quads: "
      "%zu frames in %.2f s: mean %.1f FPS, frame time p50 %.2f ms, p99 %.2f ms\n",
      size.x, size.y, list.Instances().size(), list.Batches().size(), s.renderer->LastTriangleCount(),
      list.Shadows().size(), s.ui->LastQuadCount(),
      sum.frames, sum.seconds, sum.meanFps, sum.p50Milliseconds, sum.p99Milliseconds);
  // A software rasteriser draws on its own threads from each flush on while the calling thread
  // goes on; the swap (with the finish) waits for whatever drawing is left and shows the picture.
  const double per = sum.frames > 0 ? 1000.0 / static_cast<double>(sum.frames) : 0.0;
  std::printf("bench-render: per frame: game step %.2f ms, draw calls %.2f ms, swap and finish %.2f ms\n",
              phases.step * per, phases.draw * per, phases.swap * per);
  if (const CustomerManager* shoppers = s.world->FindComponent<CustomerManager>(true)) {
    std::printf("bench-render: %zu shoppers in the shop, %zu characters, after %.1f game seconds\n",
                shoppers->ActiveCustomers().size(), CountCharacters(*s.world), s.world->Time());
  }
  std::printf("bench-render: camera drawn %s, %d copy-and-draw-back pass(es) folded into the present\n",
              s.context->CameraWasOffscreen() ? "offscreen" : "into the window", s.context->FoldedPasses());
  std::printf("bench-render: %s\n", s.window->Description().c_str());
  std::fflush(stdout);
  return 0;
}

int RunPlay(Session& s) {
  // Sound only where someone plays: screenshots and benchmarks stay silent.
  std::unique_ptr<SdlAudioOutput> audio;
  if (SoundMixer* mixer = s.world->GetSystem<SoundMixer>()) {
    audio = std::make_unique<SdlAudioOutput>(*mixer);
    audio->Open();
  }
  FramePacer pacer;
  int requestedVSync = -1, vsync = 0;
  Clock::time_point last = Clock::now();
  Clock::time_point fpsSince = last;
  int fpsFrames = 0;
  bool paused = false;
  while (true) {
    const Clock::time_point frameStart = Clock::now();
    if (DisplaySettings::VSyncCount() != requestedVSync) {
      requestedVSync = DisplaySettings::VSyncCount();
      vsync = s.window->SetVSync(requestedVSync);
    }
    pacer.SetTarget(DisplaySettings::TargetFrameRate(), vsync > 0);

    if (!s.window->HasFocus()) {
      // The player switched away, and may not come back: what they did is saved now.
      if (!paused && s.process != nullptr) s.process->Flush();
      paused = true;
      // Paused: no world steps, a slow redraw so the window still repaints when uncovered.
      if (!s.window->WaitEvents(s.input, 100)) break;
      Draw(s, s.window->DrawableSize());
      s.window->Swap();
      const Clock::time_point now = Clock::now();
      TickSave(s, Seconds(now - last));
      last = now;
      continue;
    }
    paused = false;
    if (!s.window->PumpEvents(s.input) || Application::IsQuitRequested()) break;
    const Clock::time_point now = Clock::now();
    const float dt = std::clamp(static_cast<float>(Seconds(now - last)), 0.0f, kMaxStep);
    last = now;
    const glm::ivec2 size = s.window->DrawableSize();
    s.input->SetScreenSize(size);
    s.world->Step(dt);
    if (audio) audio->Pump();
    TickSave(s, dt);
    Draw(s, size);
    s.window->Swap();
    if (s.world->FrameCount() == 1) {
      Log::Info("first frame {:.0f} ms after start", 1000.0 * Seconds(Clock::now() - kProcessStart));
    }

    ++fpsFrames;
    if (Seconds(now - fpsSince) >= 1.0) {
      Log::Debug("{:.0f} frames per second", fpsFrames / Seconds(now - fpsSince));
      fpsFrames = 0;
      fpsSince = now;
    }
    const double sleep = pacer.SleepAfter(Seconds(Clock::now() - frameStart));
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  }
  return 0;
}

}  // namespace

int RunDesktop(const CommandLineOptions& options, const SceneSetup& setup, GameProcess* process) {
  const bool screenshot = !options.screenshot.empty();
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen && !screenshot;
  config.hidden = screenshot;
  // A player needs a display; an explicit SDL_VIDEODRIVER (offscreen for measurements) is obeyed.
  config.needsDisplay = !screenshot && options.benchRender <= 0 && SDL_getenv("SDL_VIDEODRIVER") == nullptr;

  Session s;
  s.process = process;
  if (process != nullptr) {
    DesktopWindow::SetConnectionLostHook([](void* p) { static_cast<GameProcess*>(p)->Shutdown(); }, process);
  }
  std::string error;
  s.window = DesktopWindow::Open(config, error);
  if (!s.window) {
    Fail(error);
    return kDesktopNoWindow;
  }
  Log::Info("window: {}", s.window->Description());
  s.renderer = SceneRenderer::Create(error);
  if (!s.renderer) return Fail(error);
  s.ui = UIRenderer::Create(error);
  if (!s.ui) return Fail(error);
  // Before the scene: the context registers the shaders the scene's render features look for.
  s.context = GlRenderContext::Create(*s.renderer, *s.ui, error);
  if (!s.context) return Fail(error);

  s.world = std::make_unique<World>();
  s.world->SetTimeScale(options.timeScale);
  s.scene = &s.world->AddSystem<GraphicsScene>(*s.world);
  if (setup) setup(*s.world);
  AddDesktopSystems(s, options);

  int status = 0;
  if (screenshot) {
    status = RunScreenshot(s, options);
  } else if (options.benchRender > 0) {
    status = RunBench(s, options);
  } else {
    status = RunPlay(s);
  }
  // The world's components go before the GL objects, and those before the context.
  s.world.reset();
  s.context.reset();
  s.ui.reset();
  s.renderer.reset();
  if (s.window->IsLost()) Log::Info("the window was closed from outside; the game ends normally");
  DesktopWindow::KeepLibrariesLoaded();  // the process ends next: its leak check must see the driver
  s.window.reset();
  DesktopWindow::SetConnectionLostHook(nullptr, nullptr);
  return status;
}

int RunDesktop(const CommandLineOptions& options) {
  const int cubes = std::max(options.demoCubes, 0);
  return RunDesktop(options, [cubes](World& world) { BuildDemoScene(world, cubes); });
}

int RunDesktopGame(const CommandLineOptions& o) {
  // The renderer's test bed: no shop, so no save and no SDKs.
  if (o.demoCubes >= 0) return RunDesktop(o);

  // A player starts at the title; pictures and measurements start in the shop itself.
  const bool play = o.screenshot.empty() && o.benchRender <= 0;
  GameSession::Options session;
  session.graphics = true;
  session.hireStaff = o.hireStaff;
  session.bot = o.bot;
  session.firstScene = std::string(play && !o.bot ? TitleScene::kName : BackYardScene::kName);
  std::optional<InputScript> script;
  if (!o.script.empty()) {
    try {
      script = InputScript::Load(o.script);
    } catch (const InputScript::Error& e) {
      std::fprintf(stderr, "cornershop: %s\n", e.what());
      return 2;
    }
    session.script = script;
    session.firstScene = std::string(BackYardScene::kName);  // scripts are written for the shop
  }
  std::string error;
  const std::unique_ptr<GameProcess> process = GameProcess::Start(o, error);
  if (!process) return Fail(error);
  if (o.benchShoppers > 0) RaiseShopperLimit(o.benchShoppers);
  int status = RunDesktop(
      o,
      [session, &o](World& world) mutable {
        GameSession::Setup(world, std::move(session));
        if (o.benchShoppers > 0) FillWithShoppers(world, o.benchShoppers);
      },
      process.get());
  if (status == kDesktopNoWindow && play) {
    // Where there is no display the play command still shows the game: a minute of it, headless,
    // in the process already started.
    std::fputs("cornershop: no display to open a window on; running the shop headless for 60 s of game time\n",
               stderr);
    CommandLineOptions headless = o;
    headless.headless = true;
    headless.seconds = 60.0;
    headless.timeScaleMax = true;
    headless.summary = true;
    status = RunHeadless(headless, *process, std::move(script));
  }
  process->Shutdown();
  return status;
}

}  // namespace cs
