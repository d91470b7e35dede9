// InputScript: the text format of scripted input for the headless runner, and its parser.
//
// One command a line; `#` starts a comment (whole line or trailing); blank lines are ignored.
//   wait SECONDS                 wait that many seconds of scaled game time
//   down X Y                     press the pointer at (X, Y)
//   move X Y                     move the pointer to (X, Y)
//   up                           release the pointer where it is
//   tap X Y                      press at (X, Y), release one frame later
//   drag X1 Y1 X2 Y2 SECONDS     press at (X1, Y1), move along the line every frame for SECONDS,
//                                release at (X2, Y2)
//   key NAME                     press a key (names as KeyFromName reads them), release next frame
//   dump FILE                    write a state snapshot to FILE (the rest of the line; "-": stdout)
// Coordinates are screen pixels with the origin at the bottom left; numbers are decimal
// (from_chars syntax: "1", "-2.5", "3e2"); times are zero or more.
//
// Parse validates the whole text before anything runs: the first bad line throws
// InputScript::Error whose message is "SOURCE:LINE: what is wrong". ScriptedInput plays the
// commands into the Input system.
#pragma once
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace cs {

class InputScript {
 public:
  struct Command {
    enum class Type : unsigned char { Wait, Down, Move, Up, Tap, Drag, Key, Dump };
    Type type = Type::Wait;
    int line = 0;            ///< 1-based line of the source
    glm::vec2 from{0.0f};    ///< Down, Move, Tap: the point; Drag: the start
    glm::vec2 to{0.0f};      ///< Drag: the end
    float seconds = 0.0f;    ///< Wait, Drag
    cs::Key key = cs::Key::None;  ///< Key
    std::string file;        ///< Dump
  };

  /// A script that cannot be read or parsed; what() is "SOURCE:LINE: message" (or "SOURCE: message").
  class Error : public std::runtime_error {
   public:
    Error(std::string message, int line) : std::runtime_error(std::move(message)), _line(line) {}
    /// The 1-based line at fault, 0 when the whole file is (it could not be read).
    int Line() const { return _line; }

   private:
    int _line;
  };

  /// Parses `text`; `sourceName` only names the source in error messages. Throws Error.
  static InputScript Parse(std::string_view text, std::string_view sourceName);
  /// Reads and parses a file. Throws Error (also when the file cannot be read).
  static InputScript Load(const std::string& path);

  const std::vector<Command>& Commands() const { return _commands; }
  const std::string& SourceName() const { return _sourceName; }
  /// Game seconds the script takes if every command runs on time (sum of waits and drags).
  double Duration() const;

 private:
  std::vector<Command> _commands;
  std::string _sourceName;
};

}  // namespace cs
