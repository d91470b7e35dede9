/*
 * Turns queued pointer and key events into per-frame state, and maps keys to names and back. The
 * Queue calls and ReleaseAll append to one queue and leave the state untouched. OnFrameStart runs
 * the feeder, takes over the queue, clears the down and up flags, then folds the events in arrival
 * order. Held flags and the pointer position carry over from frame to frame, so the getters give
 * steady answers between two frame starts.
 */
#include "platform/input/Input.h"

#include <cctype>

namespace cs {

namespace {
// Names in the order of the Key enumeration; index 0 (None) has no name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "",       "a",     "b",     "c",         "d",   "e",    "f",     "g",  "h",    "i",   "j",   "k",
    "l",      "m",     "n",     "o",         "p",   "q",    "r",     "s",  "t",    "u",   "v",   "w",
    "x",      "y",     "z",     "0",         "1",   "2",    "3",     "4",  "5",    "6",   "7",   "8",
    "9",      "escape", "space", "enter",    "backspace", "tab", "left", "right", "up", "down", "f1", "f2",
    "f3",     "f4",    "f5",    "f6",        "f7",  "f8",   "f9",    "f10", "f11", "f12"};
// A name missing from the table would leave an empty string at its end and shift the later ones,
// so checking the last key catches a slip anywhere before it.
static_assert(kKeyNames[static_cast<std::size_t>(Key::F12)] == "f12", "key names follow the enumeration");
static_assert(kKeyNames[static_cast<std::size_t>(Key::Escape)] == "escape", "key names follow the enumeration");

constexpr std::size_t kReservedEvents = 64;

// Folds the case of `a` alone, so `b` must already be lowercase, as the table's names are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
  }
  return true;
}
}  // namespace

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // Starts past the None slot, whose name is empty.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (EqualsIgnoreCase(name, kKeyNames[i])) return static_cast<Key>(i);
  }
  return Key::None;
}

std::string_view KeyName(Key key) {
  // A negative key wraps to a huge index here and so gets the empty name too.
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

Input::Input() {
  _queue.reserve(kReservedEvents);
  _frameEvents.reserve(kReservedEvents);
}

float Input::GetAxisRaw(std::string_view axis) const {
  auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
  if (axis == "Horizontal") {
    // Opposite directions cancel: Right and A held together give 1 - 1 = 0.
    return static_cast<float>(held(Key::Right, Key::D)) - static_cast<float>(held(Key::Left, Key::A));
  }
  if (axis == "Vertical") {
    return static_cast<float>(held(Key::Up, Key::W)) - static_cast<float>(held(Key::Down, Key::S));
  }
  return 0.0f;
}

void Input::Push(EventType type, Key key, glm::vec2 position) { _queue.push_back(Event{type, key, position}); }

void Input::QueuePointerDown(glm::vec2 position) { Push(EventType::PointerDown, Key::None, position); }
void Input::QueuePointerMove(glm::vec2 position) { Push(EventType::PointerMove, Key::None, position); }
void Input::QueuePointerUp(glm::vec2 position) { Push(EventType::PointerUp, Key::None, position); }

void Input::QueueKeyDown(Key k) {
  // Index maps None and out-of-range keys to slot 0. Dropping them here keeps that slot unset, so
  // reading such a key gives false.
  if (Index(k) != 0) Push(EventType::KeyDown, k, {});
}

void Input::QueueKeyUp(Key k) {
  if (Index(k) != 0) Push(EventType::KeyUp, k, {});
}

void Input::ReleaseAll() { Push(EventType::ReleaseAll, Key::None, {}); }

void Input::OnFrameStart(World& world) {
  // Must run before the swap, or the feeder's events would wait for the next frame.
  if (_feeder) _feeder(world);
  // The swap hands this frame's events to _frameEvents and gives the queue last frame's (cleared)
  // buffer, so both keep their capacity. Events queued while folding land in the next frame.
  _frameEvents.clear();
  _frameEvents.swap(_queue);

  _pointerDown = false;
  _pointerUp = false;
  for (KeyState& k : _keys) k.down = k.up = false;
  for (const Event& e : _frameEvents) Fold(e);
}

void Input::Fold(const Event& e) {
  switch (e.type) {
    case EventType::PointerDown:
      _pointerPosition = e.position;
      // Tests the held flag before setting it, so a repeated press raises no new edge. Press,
      // release, press in one frame ends with down, up and held all true.
      if (!_pointerHeld) _pointerDown = true;
      _pointerHeld = true;
      break;
    case EventType::PointerMove:
      _pointerPosition = e.position;
      break;
    case EventType::PointerUp:
      _pointerPosition = e.position;
      if (_pointerHeld) _pointerUp = true;
      _pointerHeld = false;
      break;
    case EventType::KeyDown: {
      KeyState& k = _keys[Index(e.key)];
      if (!k.held) k.down = true;
      k.held = true;
      break;
    }
    case EventType::KeyUp: {
      KeyState& k = _keys[Index(e.key)];
      if (k.held) k.up = true;
      k.held = false;
      break;
    }
    case EventType::ReleaseAll:
      for (KeyState& k : _keys) {
        // Raises the up edge just for keys that were held, as a normal release would.
        if (k.held) k.up = true;
        k.held = false;
      }
      if (_pointerHeld) _pointerUp = true;
      _pointerHeld = false;
      break;
  }
}

}  // namespace cs
