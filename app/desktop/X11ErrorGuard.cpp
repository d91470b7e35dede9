#include "app/desktop/X11ErrorGuard.h"

#if CORNERSHOP_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

namespace cs {

namespace {

bool gWindowLost = false;
#if CORNERSHOP_X11
Display* gDisplay = nullptr;
#endif
void (*gConnectionLostHook)(void*) = nullptr;
void* gConnectionLostContext = nullptr;

#if CORNERSHOP_X11
XErrorHandler gPreviousErrorHandler = nullptr;
int gGlxErrorBase = -1;  ///< the GLX extension's first error code on this display, -1 without GLX

// GLX's own errors about a drawable or window that is gone (GLXBadDrawable, GLXBadCurrentWindow,
// GLXBadCurrentDrawable, GLXBadWindow), numbered from the extension's error base.
bool IsGlxLostDrawable(int code) {
  if (gGlxErrorBase < 0) return false;
  const int glx = code - gGlxErrorBase;
  return glx == 2 || glx == 5 || glx == 11 || glx == 12;
}

int OnXError(Display* display, XErrorEvent* e) {
  // Every later request about the destroyed window fails the same way until we close down.
  if (e->error_code == BadWindow || e->error_code == BadDrawable || IsGlxLostDrawable(e->error_code)) {
    gWindowLost = true;
    return 0;
  }
  return gPreviousErrorHandler != nullptr ? gPreviousErrorHandler(display, e) : 0;
}

int OnXConnectionLost(Display*) {
  static bool once = false;
  if (!once) {
    once = true;
    std::fputs("cornershop: the connection to the display was lost; saving and closing\n", stderr);
    if (gConnectionLostHook != nullptr) gConnectionLostHook(gConnectionLostContext);
  }
  std::fflush(nullptr);
  _exit(0);  // nothing of the dead connection may be touched again, by us or by exit handlers
}
#endif

}  // namespace

void X11ErrorGuard::Prepare() {
#if CORNERSHOP_X11
  XSetIOErrorHandler(OnXConnectionLost);
  // Xlib writes to the server's socket without asking not to be signalled: a write to a cut
  // connection would end the process with SIGPIPE before the handler above could save. Ignored,
  // the write fails and Xlib reports the lost connection to the handler.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
#endif
}

void X11ErrorGuard::Install() {
  gWindowLost = false;
  Reinstall();
}

void X11ErrorGuard::Attach(SDL_Window* window) {
#if CORNERSHOP_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  const bool x11 = SDL_GetWindowWMInfo(window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11;
  gDisplay = x11 ? wm.info.x11.display : nullptr;
  int opcode = 0, event = 0, error = 0;
  gGlxErrorBase = gDisplay != nullptr && XQueryExtension(gDisplay, "GLX", &opcode, &event, &error) ? error : -1;
#else
  (void)window;
#endif
}

void X11ErrorGuard::Settle() {
#if CORNERSHOP_X11
  // SDL puts Xlib's default handler back when its video shuts down; errors still on their way
  // about the lost window must reach ours before that.
  if (gDisplay != nullptr) {
    Reinstall();
    XSync(gDisplay, False);
  }
#endif
}

void X11ErrorGuard::Forget() {
#if CORNERSHOP_X11
  gDisplay = nullptr;
#endif
}

void X11ErrorGuard::Reinstall() {
#if CORNERSHOP_X11
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) gPreviousErrorHandler = previous;
  XSetIOErrorHandler(OnXConnectionLost);
#endif
}

bool X11ErrorGuard::WindowLost() { return gWindowLost; }

void X11ErrorGuard::SetConnectionLostHook(void (*hook)(void*), void* context) {
  gConnectionLostHook = hook;
  gConnectionLostContext = context;
}

}  // namespace cs
