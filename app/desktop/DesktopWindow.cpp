/*
 * Opens the SDL window with its GL ES context, turns SDL events into the game's input and takes
 * everything down again. Open() builds the object step by step, so that a failed step can return
 * early and leave the cleanup to the destructor. PumpEvents() and WaitEvents() both pass events to
 * Handle(), which tracks one primary pointer in _mouseDown, _fingerDown and _finger. X11ErrorGuard
 * is called around creation, polling and destruction, and once it reports the window lost no more
 * events are read.
 */
#include "app/desktop/DesktopWindow.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include <cstddef>

#include "app/desktop/SdlKeyMap.h"
#include "app/desktop/X11ErrorGuard.h"
#include "platform/input/Input.h"

namespace cs {

namespace {

// Without WAYLAND_DISPLAY and XDG_RUNTIME_DIR no Wayland compositor can be reached, but SDL still
// tries, and the Wayland library prints "error: XDG_RUNTIME_DIR is invalid or not set" on every
// run without a display although nothing failed. Unless the user chose a driver, SDL is given
// the list of its drivers without Wayland.
void SkipWaylandWhereItCannotConnect() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr) return;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  // The path must be absolute to count; an empty or relative value is treated like an unset one.
  if (runtime != nullptr && runtime[0] == '/') return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    // The order of SDL's own list is kept, so x11, wayland, offscreen becomes "x11,offscreen" and
    // x11 is still tried first.
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

void DesktopWindow::KeepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // The main program is listed with an empty name and needs no pinning.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          // RTLD_NOLOAD finds only a library that is already loaded, and RTLD_NODELETE then marks
          // it as never to be unloaded. The mark does not depend on the returned handle, so that
          // is dropped.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero lets dl_iterate_phdr go on to the next library; any other value would end the walk.
        return 0;
      },
      nullptr);
}

void DesktopWindow::SetConnectionLostHook(void (*hook)(void*), void* context) {
  X11ErrorGuard::SetConnectionLostHook(hook, context);
}

bool DesktopWindow::IsLost() const { return X11ErrorGuard::WindowLost(); }

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowConfig& config, std::string& error) {
  // Touch and mouse stay separate streams: we pick the primary pointer ourselves.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL picks its video driver during SDL_Init, so the hint must be in place before that call.
  SkipWaylandWhereItCannotConnect();
  X11ErrorGuard::Prepare();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display: SDL could not start its video ({})", SDL_GetError());
    return nullptr;
  }
  // The object is made only after SDL_Init succeeded; from here on each early return runs its
  // destructor, which copes with a null window or context.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "x11") X11ErrorGuard::Install();
  if (config.needsDisplay && (driver == "offscreen" || driver == "dummy")) {
    // SDL falls back to its offscreen driver when there is no display: a window nobody can see.
    error = fmt::format("no display: SDL found only its \"{}\" video driver", driver);
    return nullptr;
  }
  // SDL chooses the window's pixel format from these attributes, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // With high DPI allowed the drawable can have more pixels than the window's size says, which is
  // why Mapping() takes both sizes.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (w->_window == nullptr) {
    error = fmt::format("could not open a {}x{} window with OpenGL ES 3.0 ({})", config.width, config.height,
                        SDL_GetError());
    return nullptr;  // the destructor shuts SDL down
  }
  w->_context = SDL_GL_CreateContext(w->_window);
  if (w->_context == nullptr) {
    error = fmt::format("could not make an OpenGL ES 3.0 context ({})", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  if (driver == "x11") X11ErrorGuard::Attach(w->_window);
  return w;
}

// The context goes before the window it draws to, and both go before SDL's video shuts down.
DesktopWindow::~DesktopWindow() {
  X11ErrorGuard::Reinstall();
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  X11ErrorGuard::Settle();
  X11ErrorGuard::Forget();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

glm::ivec2 DesktopWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 DesktopWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

int DesktopWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(_window);
  // An unknown display, a failed query and a mode that states no rate all end as 0.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// If the driver refuses the count, the interval drops straight to 0: a refused SetVSync(2) returns
// 0 and does not try 1.
int DesktopWindow::SetVSync(int count) {
  if (count > 0 && SDL_GL_SetSwapInterval(count) == 0) return count;
  SDL_GL_SetSwapInterval(0);
  return 0;
}

bool DesktopWindow::IsFullscreen() const {
  // The desktop mode's mask has several bits and includes the one of plain SDL_WINDOW_FULLSCREEN,
  // so the whole mask is compared; a test for non-zero would also accept the plain mode.
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(_window); }

std::string DesktopWindow::Description() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return fmt::format("{} on {} (video driver {})", text(GL_VERSION), text(GL_RENDERER), SDL_GetCurrentVideoDriver());
}

// Built anew for each event, since a resize or a move to another display can change either size.
PointerMapping DesktopWindow::Mapping() const { return {WindowSize(), DrawableSize()}; }

// Empties the queue but stops as soon as the window is lost. SDL_QUIT does not stop the loop: the
// events behind it are still handled, and as _quit is not reset, later calls return false too.
bool DesktopWindow::PumpEvents(Input* input) {
  SDL_Event e;
  while (!X11ErrorGuard::WindowLost() && SDL_PollEvent(&e) != 0) Handle(e, input);
  return !_quit && !X11ErrorGuard::WindowLost();
}

bool DesktopWindow::WaitEvents(Input* input, int milliseconds) {
  SDL_Event e;
  // The wait takes its event off the queue, so that event must be handled here; PumpEvents() then
  // drains the rest and decides the result.
  if (!X11ErrorGuard::WindowLost() && SDL_WaitEventTimeout(&e, milliseconds) != 0) Handle(e, input);
  return PumpEvents(input);
}

void DesktopWindow::Handle(const SDL_Event& e, Input* input) {
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        _focused = false;
        // The release may go to another window. A _mouseDown left true would make the next press
        // look like a repeat and be dropped, and a _fingerDown left true would block the mouse.
        _mouseDown = false;
        _fingerDown = false;
        if (input != nullptr) input->ReleaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        _focused = true;
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated key-downs; without this a held F11 would keep switching modes.
      if (e.key.repeat != 0) return;
      // Handled before the null check below, so F11 works without an input as well.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      const Key key = KeyFromSdl(e.key.keysym.sym);
      if (input == nullptr || key == Key::None) return;
      if (e.type == SDL_KEYDOWN) {
        input->QueueKeyDown(key);
      } else {
        input->QueueKeyUp(key);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown || input == nullptr) return;
      input->QueuePointerMove(Mapping().FromMouse(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingerDown) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Accepted presses and releases must alternate. If the button goes down while a finger holds
      // the pointer, that press is ignored above; its release, coming after the finger has lifted,
      // finds _mouseDown false and ends here.
      if (down == _mouseDown) return;
      _mouseDown = down;
      if (input == nullptr) return;
      const glm::vec2 p = Mapping().FromMouse(e.button.x, e.button.y);
      if (down) {
        input->QueuePointerDown(p);
      } else {
        input->QueuePointerUp(p);
      }
      return;
    }
    case SDL_FINGERDOWN:
      if (_fingerDown || _mouseDown) return;
      _fingerDown = true;
      _finger = e.tfinger.fingerId;
      if (input != nullptr) input->QueuePointerDown(Mapping().FromTouch(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERMOTION:
      if (!_fingerDown || e.tfinger.fingerId != _finger || input == nullptr) return;
      input->QueuePointerMove(Mapping().FromTouch(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERUP:
      // After a loss of focus _fingerDown is already false, so the late lift of that finger is not
      // queued on top of ReleaseAll().
      if (!_fingerDown || e.tfinger.fingerId != _finger) return;
      _fingerDown = false;
      if (input != nullptr) input->QueuePointerUp(Mapping().FromTouch(e.tfinger.x, e.tfinger.y));
      return;
    default:
      return;
  }
}

}  // namespace cs
