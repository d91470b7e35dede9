// DesktopApp: the desktop game — a window over a world, its frame loop, screenshots, render bench.
//
// RunDesktop opens the window, makes the renderers (scene, UI) and the GL render context (which
// registers the shader assets), makes the world with a GraphicsScene, runs `setup` to build the
// scene, then adds what the scene did not: an Input and a UISystem (in that order), a
// RenderPipeline, the colour check (ColorCheckControl, starting at --color-check), and with --dev
// the Reloader. Every frame is the pipeline's: each camera renders into its colour target, the
// passes run by event (the colour check before post-processing), the image is presented and the
// screen-overlay UI drawn over it. Then one of:
//   - play (default): frames paced by DisplaySettings (vertical sync, target frame rate), real time
//     clamped to 0.1 s per World::Step, no steps while the window has no focus;
//   - --screenshot FILE --at S: S game seconds in fixed steps of 1/60 s in a hidden window, then one
//     frame rendered offscreen at --width x --height (the camera target 4x multisampled) and
//     written as a PNG;
//   - --bench-render S: first --at game seconds in fixed steps of 1/60 s, undrawn (the shop fills
//     its shelves and lets its shoppers in; neither is saved), then S seconds of frames without
//     vertical sync or pacing, each finished on the GPU before the next starts, then the mean frame
//     rate and the 50th/99th percentile frame times on standard output (after 30 warm-up frames),
//     with the shoppers and characters in the shop. --bench-shoppers N lets up to N shoppers in at
//     once, one a second, past the game's own shopper limit (for this process; the raised level is
//     saved, so bench a copy of a save).
// With a GameProcess (the game's save and SDKs, started once per process by the caller) the loop
// advances the store's auto-flush clock by each frame's real seconds and flushes the save at once
// when the window loses focus; the caller shuts the process down after RunDesktop returns.
// Returns the process exit status: 0 when done, kDesktopNoWindow with a message on standard error
// when no window could be opened (no display — in play mode SDL's offscreen fallback counts as none
// unless SDL_VIDEODRIVER asks for it — or no GL ES 3.0), 1 with a message for other failures (a
// file not written, the UI font missing).
#pragma once
#include <functional>

#include "app/CommandLine.h"

namespace cs {

class GameProcess;
class World;

using SceneSetup = std::function<void(World&)>;

/// The status RunDesktop returns when it cannot open a window, so the caller can run headless.
inline constexpr int kDesktopNoWindow = 3;

int RunDesktop(const CommandLineOptions& options, const SceneSetup& setup, GameProcess* process = nullptr);
/// Runs over the demo scene (BuildDemoScene with options.demoCubes).
int RunDesktop(const CommandLineOptions& options);

/// The desktop game, main()'s entry for everything but --headless: starts the process (the save
/// folder's store, the SDKs; a damaged SDK settings asset is status 1), runs the window over the
/// game's scenes — the title for a player, the shop for a script, a screenshot or --bench-render —
/// and shuts the process down, the save flushed, before it returns. With no display it plays a
/// minute of the shop headless in the same process. --demo-cubes runs the demo scene instead,
/// without save or SDKs. A bad script is status 2 before anything starts.
int RunDesktopGame(const CommandLineOptions& options);

}  // namespace cs
