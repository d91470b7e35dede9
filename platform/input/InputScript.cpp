/*
 * Parses the line-based input script into a list of commands and reports the first error with its
 * source and line. Load reads a file and hands its text to Parse, which cuts each line at the
 * comment mark, trims it, splits it into tokens and picks the command by the first one. LineParser
 * checks argument counts and numbers and throws on failure, so a caller gets a whole script or
 * none.
 */
#include "platform/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/JsonText.h"

namespace cs {

namespace {
// Carriage return counts as whitespace, so lines ending in "\r\n" parse like those ending in "\n".
constexpr std::string_view kWhitespace = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kWhitespace);
  return s.substr(first, last - first + 1);
}

// The pieces are views into the caller's text and stay valid just as long as it does. `out` is
// cleared first, so one vector can serve all lines.
void Split(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  while (true) {
    const auto start = s.find_first_not_of(kWhitespace);
    if (start == std::string_view::npos) return;
    s.remove_prefix(start);
    const auto end = s.find_first_of(kWhitespace);
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) return;
    s.remove_prefix(end);
  }
}

class LineParser {
 public:
  LineParser(std::string_view source, int line) : _source(source), _line(line) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw InputScript::Error(fmt::format("{}:{}: {}", _source, _line, message), _line);
  }

  // Tokens are quoted cut short: a damaged line may be a megabyte long.
  float Number(std::string_view token) const {
    float v = 0.0f;
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (!token.empty() && *begin == '+') ++begin;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // Stopping before the end rejects trailing text such as "1.5x". The finite test is needed
    // because from_chars accepts "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) Fail("bad number " + JsonText::Excerpt(token));
    return v;
  }

  float Seconds(std::string_view token) const {
    const float v = Number(token);
    if (v < 0.0f) Fail("negative time " + JsonText::Excerpt(token));
    return v;
  }

  void ExpectArgs(std::string_view command, const std::vector<std::string_view>& tokens, std::size_t count,
                  std::string_view usage) const {
    // The first token is the command itself, so the list must not be empty; Parse skips blank
    // lines before calling.
    const std::size_t got = tokens.size() - 1;
    if (got == count) return;
    if (count == 0) Fail(fmt::format("\"{}\" takes no arguments, got {}", command, got));
    Fail(fmt::format("\"{}\" needs {} ({} argument{}), got {}", command, usage, count, count == 1 ? "" : "s", got));
  }

 private:
  std::string_view _source;
  int _line;
};
}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
  using Type = Command::Type;
  InputScript script;
  script._sourceName = std::string(sourceName);
  std::vector<std::string_view> tokens;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const auto newline = text.find('\n', pos);
    std::string_view line = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
    // Moving past text.size() after the last line ends the loop. Text ending in a newline gives
    // one more empty line, which is skipped.
    pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    ++lineNumber;
    // The cut comes before any command is read, so a dump file name cannot contain '#'.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    Split(line, tokens);
    const LineParser p(sourceName, lineNumber);
    const std::string_view name = tokens[0];
    Command c;
    c.line = lineNumber;
    // In each branch ExpectArgs runs before the tokens are indexed, which keeps tokens[1] and up
    // within range.
    if (name == "wait") {
      p.ExpectArgs(name, tokens, 1, "SECONDS");
      c.type = Type::Wait;
      c.seconds = p.Seconds(tokens[1]);
    } else if (name == "down" || name == "move" || name == "tap") {
      p.ExpectArgs(name, tokens, 2, "X Y");
      c.type = name == "down" ? Type::Down : name == "move" ? Type::Move : Type::Tap;
      c.from = {p.Number(tokens[1]), p.Number(tokens[2])};
    } else if (name == "up") {
      p.ExpectArgs(name, tokens, 0, "");
      c.type = Type::Up;
    } else if (name == "drag") {
      p.ExpectArgs(name, tokens, 5, "X1 Y1 X2 Y2 SECONDS");
      c.type = Type::Drag;
      c.from = {p.Number(tokens[1]), p.Number(tokens[2])};
      c.to = {p.Number(tokens[3]), p.Number(tokens[4])};
      c.seconds = p.Seconds(tokens[5]);
    } else if (name == "key") {
      p.ExpectArgs(name, tokens, 1, "NAME");
      c.type = Type::Key;
      c.key = KeyFromName(tokens[1]);
      if (c.key == Key::None) p.Fail("unknown key " + JsonText::Excerpt(tokens[1]));
    } else if (name == "dump") {
      if (tokens.size() < 2) p.Fail("\"dump\" needs a file name");
      c.type = Type::Dump;
      // Taken from the line rather than the tokens, so spaces inside the name survive: "dump my
      // file.json" gives "my file.json".
      c.file = std::string(Trim(line.substr(name.size())));
    } else {
      p.Fail("unknown command " + JsonText::Excerpt(name));
    }
    script._commands.push_back(std::move(c));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  // A folder opens as a stream that reads nothing, which would pass for an empty script.
  std::error_code ec;
  // The error_code overload does not throw. A path that does not exist gives false here and fails
  // at the open below.
  if (std::filesystem::is_directory(path, ec)) {
    throw Error(fmt::format("{}: cannot open the script: it is a folder", path), 0);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(fmt::format("{}: cannot open the script", path), 0);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Error(fmt::format("{}: cannot read the script", path), 0);
  return Parse(text.str(), path);
}

double InputScript::Duration() const {
  double total = 0;
  for (const Command& c : _commands) {
    // The extra frame that a tap or key needs for its release is not counted: "wait 1", a tap and
    // a 0.5 second drag give 1.5.
    if (c.type == Command::Type::Wait || c.type == Command::Type::Drag) total += c.seconds;
  }
  return total;
}

}  // namespace cs
