// The window's events as the game sees them: SDL events pushed into the queue of a real (hidden,
// offscreen) window, pumped into an Input, read after the frame's snapshot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DriverLeaks.h"
#include "app/desktop/DesktopWindow.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.width = 200;
    config.height = 100;
    config.hidden = true;
    std::string error;
    window = DesktopWindow::Open(config, error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    test::KeepLibrariesLoaded();
    // Opening a window can queue events of its own, such as focus changes. Dropping them leaves
    // each test with just the events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input = &world.AddSystem<Input>();
  }
  void TearDown() override { window.reset(); }

  // SDL copies the event into its queue, so passing a local is fine. It returns 1 when queued, 0
  // when filtered out and a negative number on error, hence the comparison with 1 rather than a
  // test for non-zero.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL_Event is a union, so the member filled in has to match the type: motion for moves, button
  // for presses and releases. Positions are window coordinates from the top left, and a `which` of
  // SDL_TOUCH_MOUSEID marks an event SDL derived from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
  }
  // Touch positions are fractions of the window, 0 to 1 from the top left, unlike the window
  // coordinates of the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Sets the key code and leaves the scancode at zero, so these tests hold only while the window
  // maps keys by code.
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Focus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Pumps the window and runs one frame so the snapshot folds the events in.
  bool Frame() {
    // Pumping comes before the step: events must have reached the Input when the step takes its
    // snapshot, or the checks after Frame would see them one frame late. The result is false once
    // the window has been asked to close.
    const bool open = window->PumpEvents(input);
    world.Step(1.0f / 60.0f);
    return open;
  }

  World world;
  Input* input = nullptr;
  std::unique_ptr<DesktopWindow> window;
};

TEST_F(WindowEventsTest, MouseIsThePrimaryPointerInPixelsFromTheBottomLeft) {
  const glm::ivec2 drawable = window->DrawableSize();
  const glm::ivec2 size = window->WindowSize();
  ASSERT_GT(drawable.x, 0);
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerDown());
  const float sx = static_cast<float>(drawable.x) / static_cast<float>(size.x);
  const float sy = static_cast<float>(drawable.y) / static_cast<float>(size.y);
  // Half a pixel is added for the centre before scaling, and y is flipped. With a drawable as
  // large as the 200 by 100 window, (10, 20) becomes (10.5, 79.5).
  EXPECT_EQ(input->PointerPosition(), glm::vec2(10.5f * sx, static_cast<float>(drawable.y) - 20.5f * sy));

  // Mouse events SDL makes up from touches are dropped; a touch is seen as itself.
  Push(Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID));
  // Had the made-up release above counted, the button would no longer be held after this frame.
  Push(Mouse(SDL_MOUSEMOTION, 50, 50));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerHeld());
  EXPECT_EQ(input->PointerPosition(), glm::vec2(50.5f * sx, static_cast<float>(drawable.y) - 50.5f * sy));
  Push(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerUp());
  EXPECT_FALSE(input->PointerHeld());
}

TEST_F(WindowEventsTest, FirstFingerIsThePrimaryPointerUntilItLifts) {
  const glm::vec2 drawable(window->DrawableSize());
  Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger changes nothing
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerDown());
  // The touch's y of 0.75 is measured from the top, so it lies 1 - 0.75 = 0.25 of the height above
  // the bottom.
  EXPECT_EQ(input->PointerPosition(), glm::vec2(0.25f * drawable.x, 0.25f * drawable.y));

  // The second finger moves and lifts in the same frame as the first one moves. Taking its events
  // for the primary pointer would end the press or leave the position at 0.1.
  Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerHeld());
  EXPECT_FALSE(input->PointerUp());
  EXPECT_EQ(input->PointerPosition(), glm::vec2(0.5f * drawable.x, 0.5f * drawable.y));

  Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->PointerUp());
}

TEST_F(WindowEventsTest, KeysMapAndRepeatsAreNotNewPresses) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_c));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->GetKeyDown(Key::C));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_c, true));
  ASSERT_TRUE(Frame());
  // A press is reported for one frame only. A repeat treated as a fresh press would report it
  // again here, while the key itself has to stay held.
  EXPECT_FALSE(input->GetKeyDown(Key::C));
  EXPECT_TRUE(input->GetKey(Key::C));
  Push(KeyEvent(SDL_KEYUP, SDLK_c));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(input->GetKeyUp(Key::C));
}

TEST_F(WindowEventsTest, LosingFocusReleasesEverythingHeld) {
  EXPECT_TRUE(window->HasFocus());  // until told otherwise
  Push(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  ASSERT_TRUE(Frame());
  // These are assertions because the release checks below would prove nothing if key and button
  // had never been held.
  ASSERT_TRUE(input->GetKey(Key::Right));
  ASSERT_TRUE(input->PointerHeld());

  Push(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(Frame());
  EXPECT_FALSE(window->HasFocus());
  EXPECT_FALSE(input->GetKey(Key::Right));
  EXPECT_FALSE(input->PointerHeld());
  // The button let go in another window never arrives; the next press here is a press again.
  Push(Focus(SDL_WINDOWEVENT_FOCUS_GAINED));
  // No button release was pushed since the first press, so this counts as a new press only if
  // losing focus cleared the held state.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(window->HasFocus());
  EXPECT_TRUE(input->PointerDown());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Frame());
}

TEST_F(WindowEventsTest, AWindowForAPlayerRefusesTheOffscreenDriver) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen") GTEST_SKIP() << "not on the offscreen driver";
  // Closes the fixture's window before trying again; TearDown's later reset then finds an empty
  // pointer and does nothing. The same driver opened a window in SetUp, so the refusal comes from
  // needsDisplay.
  window.reset();
  WindowConfig config;
  config.needsDisplay = true;
  std::string error;
  EXPECT_EQ(DesktopWindow::Open(config, error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace cs
