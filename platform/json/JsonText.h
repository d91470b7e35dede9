// JsonText: checks and excerpts for JSON text that comes from outside (save files, assets).
//
// Check() looks at the raw bytes before any parser does: it rejects a NUL byte (the JSON parser
// takes one as the end of the input and would silently drop whatever follows it) and nesting
// deeper than the caller allows (so a crafted file cannot make the parser or anything that walks
// the document recurse without bound). It is one linear pass that allocates nothing; strings
// and escapes are skipped, so brackets inside strings do not count.
//
// Messages about untrusted text never carry it whole: Excerpt() gives at most a few dozen bytes
// with control characters and non-ASCII bytes escaped, and Describe() names a JSON value's kind
// (printing it only when it is a number or a short string).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace cs {

class JsonText {
 public:
  struct Problem {
    std::size_t line = 1;    ///< 1-based
    std::size_t column = 1;  ///< 1-based, in bytes
    std::string what;
  };

  /// The first NUL byte, or the first bracket that opens level `maxDepth` + 1, if any.
  static std::optional<Problem> Check(std::string_view text, int maxDepth);

  /// `text` quoted, cut to `maxBytes` (with the full length noted), control and non-ASCII bytes as \xNN.
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = 40);
  /// The same without the quotes, for a library's message that may quote input: cut and escaped.
  static std::string Shorten(std::string_view text, std::size_t maxBytes = 160);

  /// A short description of a value: "null", "a boolean", "the integer 5", "the number 1.5",
  /// "the string \"abc\"", "an array", "an object".
  static std::string Describe(const nlohmann::json& value);
};

}  // namespace cs
