// X11ErrorGuard: keeps Xlib from ending the game when the window is taken away from outside.
//
// Xlib's default answer to an error is to print it and exit, and SDL's own handler passes errors
// on to that default. Prepare() (before SDL's video starts) already takes over the lost
// connection, so a server that goes away while SDL is still starting also runs the hook rather
// than Xlib's exit with status 1; it also ignores SIGPIPE (when left at its default) so that a
// write to the cut connection reaches that handler instead of ending the process unsaved.
// Install() (after SDL's video has started, with the x11 driver) puts a handler in front: an error about a window or drawable that no longer exists (the window was
// destroyed by another program) marks the window as lost and is otherwise ignored, so the loop
// closes the game normally and saves; every other error goes to the handler that was there
// before. A lost connection (the server gone, the client killed) cannot be survived — Xlib ends the
// process once its handler returns — so the guard runs the connection-lost hook (the game saves
// there), flushes the standard streams and exits with status 0.
//
// Process-wide, main thread only. Without X11 at build time every call does nothing.
#pragma once
#include <SDL.h>

namespace cs {

class X11ErrorGuard {
 public:
  /// Before SDL's video starts: only the connection-lost handler (SDL chains its own error
  /// handler to whatever is there when it starts, so ours for errors comes after, in Install).
  static void Prepare();
  /// Right after SDL's video has started, before any window exists.
  static void Install();
  /// For the window just made: keeps its display connection (for Settle and the GLX errors).
  static void Attach(SDL_Window* window);
  /// Puts the handlers in front again.
  static void Reinstall();
  /// Waits for the replies to every request made so far, so their errors meet our handler: call
  /// after destroying the window and before SDL's video shuts down.
  static void Settle();
  /// Forgets the display connection (SDL's video has shut down).
  static void Forget();
  /// True once an error said the window no longer exists (cleared by Install).
  static bool WindowLost();
  static void SetConnectionLostHook(void (*hook)(void* context), void* context);
};

}  // namespace cs
