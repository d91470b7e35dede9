// DesktopWindow: the SDL2 window, its OpenGL ES 3.0 context and its events.
//
// One window per process: Open() initialises SDL's video, makes a resizable, high-DPI aware window
// with a GL ES 3.0 context (24-bit depth, double buffered) and makes the context current; the
// destructor closes both and shuts SDL's video down. Open() returns nullptr with a message when
// there is no display or no GL ES 3.0 (SDL's "dummy" video driver has no GL; "offscreen" has and
// is what SDL picks when there is no display, so a window for a player refuses it).
//
// PumpEvents() turns the window's events into the game's input: mouse button 1 and the first
// finger on the screen are the primary pointer (other fingers are ignored until it lifts; SDL's
// mouse events synthesised from touch are dropped so a tap counts once), keys go through
// SdlKeyMap. F11 toggles desktop fullscreen. Losing focus releases everything held (a key let go
// in another window never arrives here) and the caller pauses the world until focus returns.
// A window starts as focused: a display without a window manager may never send focus events.
//
// Under X11 a window destroyed by another program counts as closed (PumpEvents returns false and
// the caller shuts down normally, saving); a lost display connection runs the connection-lost hook
// and exits with status 0 (see X11ErrorGuard).
#pragma once
#include <SDL.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/desktop/PointerMapping.h"

namespace cs {

class Input;

struct WindowConfig {
  std::string title = "Corner Shop";
  int width = 1280;  ///< window size in screen coordinates
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  ///< for screenshots: nothing on screen, rendering goes to an offscreen target
  /// A window for a player: Open() fails when SDL has no display (only its offscreen or dummy driver).
  bool needsDisplay = false;
};

class DesktopWindow {
 public:
  static std::unique_ptr<DesktopWindow> Open(const WindowConfig& config, std::string& error);
  /// Keeps every library loaded so far (the GL driver's too) until the process ends. The driver
  /// holds process-long caches that SDL's unloading at shutdown would orphan: a leak report then
  /// shows them as frames of unknown modules, which nothing can tell from our own leaks. Kept
  /// loaded, they stay reachable or are named, and scripts/lsan-suppressions.txt names them. For
  /// the game's one window before it closes; a process that opens windows again keeps its own.
  static void KeepLibrariesLoaded();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Feeds the pending events to `input` (may be null); false once the window was asked to close
  /// or is gone.
  bool PumpEvents(Input* input);
  /// Run, once, when the display connection is lost, just before the process exits with status 0.
  /// Null by default.
  static void SetConnectionLostHook(void (*hook)(void* context), void* context);
  /// True once the window system reported that this window no longer exists.
  bool IsLost() const;
  /// Waits up to `milliseconds` for an event (used while paused), then pumps like PumpEvents.
  bool WaitEvents(Input* input, int milliseconds);

  bool HasFocus() const { return _focused; }
  glm::ivec2 DrawableSize() const;
  glm::ivec2 WindowSize() const;
  /// The display's refresh rate in Hz, or 0 when unknown.
  int RefreshRate() const;

  /// Sets the swap interval; returns the interval really in effect (falls back to 0).
  int SetVSync(int count);
  void ToggleFullscreen();
  bool IsFullscreen() const;
  void Swap();

  /// The GL ES version string and renderer of the context, for the log.
  std::string Description() const;

 private:
  DesktopWindow() = default;
  void Handle(const SDL_Event& e, Input* input);
  PointerMapping Mapping() const;

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _focused = true;
  bool _quit = false;
  bool _mouseDown = false;
  bool _fingerDown = false;
  SDL_FingerID _finger = 0;
};

}  // namespace cs
