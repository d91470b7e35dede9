/*
 * Plays script commands into Input as game time reaches them. Pump, installed as Input's feeder,
 * first settles a release or drag left by an earlier frame, then runs due commands until one has
 * to wait. Dumps are collected on the way and handed to the handler in OnLateFrame. `_due` moves
 * along the script's own timeline, not the frame times.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace cs {

namespace {
// World time is a sum of float frame steps; a due time reached up to this much early counts.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptedInput::ScriptedInput(Input& input, InputScript script, DumpHandler onDump)
    : _input(input), _script(std::move(script)), _onDump(std::move(onDump)) {
  std::size_t dumps = 0;
  for (const auto& c : _script.Commands()) dumps += c.type == InputScript::Command::Type::Dump ? 1 : 0;
  _dumps.reserve(dumps);
  // The feeder captures `this`, so the player must stay at its address for as long as Input may
  // call it.
  _input.SetFeeder([this](World& world) { Pump(world); });
}

bool ScriptedInput::Finished() const {
  // `_next` advances when a command starts, so an open release, drag or dump has to be checked as
  // well.
  return _next >= _script.Commands().size() && _release == Release::None && _drag == nullptr && _dumps.empty();
}

int ScriptedInput::NextLine() const {
  if (_drag != nullptr) return _drag->line;
  return _next < _script.Commands().size() ? _script.Commands()[_next].line : 0;
}

void ScriptedInput::Pump(World& world) {
  using Type = InputScript::Command::Type;
  const double now = world.Time();
  const std::uint64_t frame = world.FrameCount();
  if (!_started) {
    _started = true;
    // Time() already includes the first frame's step: at 0.02 with a step of 0.02, the script
    // starts at 0.
    _due = now - world.DeltaTime();
  }

  // What the previous frames left open comes first.
  if (_release != Release::None) {
    if (frame == _releaseFrame) return;
    if (_release == Release::Pointer) {
      _input.QueuePointerUp(_pointer);
    } else {
      _input.QueueKeyUp(_releaseKey);
    }
    _release = Release::None;
  }
  if (_drag != nullptr) {
    if (frame == _dragFrame) return;
    const double end = _dragStart + _drag->seconds;
    if (now + kTimeSlack < end) {
      // A zero-length drag never gets here, since its end is already reached, so the division is
      // by a positive time.
      const float t = static_cast<float>((now - _dragStart) / _drag->seconds);
      _pointer = _drag->from + (_drag->to - _drag->from) * std::clamp(t, 0.0f, 1.0f);
      _input.QueuePointerMove(_pointer);
      return;
    }
    _pointer = _drag->to;
    _input.QueuePointerUp(_pointer);
    _drag = nullptr;
  }

  const auto& commands = _script.Commands();
  while (_next < commands.size()) {
    if (now + kTimeSlack < _due) return;
    const InputScript::Command& c = commands[_next++];
    switch (c.type) {
      case Type::Wait:
        // Adds to the due time, not to `now`. With 0.04 second frames, two waits of 0.1 end at
        // 0.12 and 0.20 rather than 0.12 and 0.24.
        _due += c.seconds;
        break;
      case Type::Down:
        _pointer = c.from;
        _input.QueuePointerDown(_pointer);
        break;
      case Type::Move:
        _pointer = c.from;
        _input.QueuePointerMove(_pointer);
        break;
      case Type::Up:
        _input.QueuePointerUp(_pointer);
        break;
      case Type::Tap:
        _pointer = c.from;
        _input.QueuePointerDown(_pointer);
        _release = Release::Pointer;
        _releaseFrame = frame;
        return;
      case Type::Key:
        _input.QueueKeyDown(c.key);
        _release = Release::Key;
        _releaseKey = c.key;
        _releaseFrame = frame;
        return;
      case Type::Drag:
        _pointer = c.from;
        _input.QueuePointerDown(_pointer);
        // Points into the script's command list, which must not change while the drag runs.
        _drag = &c;
        _dragStart = _due;
        _dragFrame = frame;
        _due += c.seconds;
        return;
      case Type::Dump:
        _dumps.push_back(&c.file);
        break;
    }
  }
}

void ScriptedInput::OnLateFrame(World&, float) {
  // The handler may not add commands, so the pointers into the script stay valid.
  for (const std::string* file : _dumps) {
    if (_onDump) _onDump(*file);
  }
  _dumps.clear();
}

}  // namespace cs
