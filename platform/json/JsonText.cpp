/*
 * Checks JSON text before it is parsed and renders text and values for error messages. Check scans
 * once without recursion and returns the first NUL byte or too deep nesting with its place.
 * Excerpt and Shorten cut text and share one escaping helper, and Describe words a parsed value,
 * quoting strings through Excerpt.
 */
#include "platform/json/JsonText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace cs {

std::optional<JsonText::Problem> JsonText::Check(std::string_view text, int maxDepth) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Columns count bytes from 1, not characters.
    if (c == '\0') return Problem{line, i - lineStart + 1, "a NUL byte"};
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 2, "[[[" is reported at column 3.
      if (++depth > maxDepth) {
        return Problem{line, i - lineStart + 1,
                       fmt::format("nesting deeper than {} levels", maxDepth)};
      }
    } else if (c == '}' || c == ']') {
      --depth;  // a surplus closer is the parser's to report
    }
  }
  return std::nullopt;
}

namespace {

void AppendEscaped(std::string& out, std::string_view shown, bool quoted) {
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Bytes outside printable ASCII are shown one by one, so a two-byte UTF-8 letter becomes two
      // \x groups.
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string JsonText::Excerpt(std::string_view text, std::size_t maxBytes) {
  // The limit applies before escaping, so the result can be longer than maxBytes.
  const std::string_view shown = text.substr(0, std::min(text.size(), maxBytes));
  std::string out = "\"";
  AppendEscaped(out, shown, true);
  out += '"';
  if (shown.size() < text.size()) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

std::string JsonText::Shorten(std::string_view text, std::size_t maxBytes) {
  const std::string_view shown = text.substr(0, std::min(text.size(), maxBytes));
  std::string out;
  AppendEscaped(out, shown, false);
  if (shown.size() < text.size()) out += "...";
  return out;
}

std::string JsonText::Describe(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return "a boolean";
    case Type::number_integer:
    case Type::number_unsigned: return "the integer " + value.dump();
    case Type::number_float: return "the number " + value.dump();
    case Type::string: return "the string " + Excerpt(value.get_ref<const std::string&>());
    // Arrays and objects are named without their content, which keeps the message short.
    case Type::array: return "an array";
    case Type::object: return "an object";
    default: return "a value of another kind";
  }
}

}  // namespace cs
