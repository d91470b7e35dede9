// Names for the cases of parameterised suites. gtest takes only letters, digits and '_' in a
// case name, and a suite without a name generator is listed by index, or by the raw bytes of its
// parameter; every INSTANTIATE_TEST_SUITE_P passes a generator that builds its names with these.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace cs::test {

/// `text` as a case name: '.' becomes 'p' and '-' becomes 'm' ("-0.5" → "m0p5"), any other
/// character that gtest refuses becomes '_'.
inline std::string ParamName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    name += plain ? c : c == '.' ? 'p' : c == '-' ? 'm' : '_';
  }
  return name;
}

/// fmt::format, then ParamName: `ParamName("Pitch{}_Yaw{}", 89.9f, -135)` is "Pitch89p9_Yawm135".
template <class... Args>
std::string ParamName(fmt::format_string<Args...> format, Args&&... args) {
  return ParamName(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

/// A list of goods kinds as their letters ({0, 2} → "AC"), "None" when empty.
template <class Range>
std::string KindLetters(const Range& kinds) {
  std::string letters;
  for (const int k : kinds) letters += static_cast<char>('A' + k);
  return letters.empty() ? "None" : letters;
}

}  // namespace cs::test
