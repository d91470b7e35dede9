// Mutator: seeded damage to text that comes from outside (saves, assets, scripts, command lines).
//
// Each Mutate() applies one to three of: a flipped bit, a cut at a random length, random bytes
// inserted, a range deleted or doubled, a JSON-ish value swapped for another type, a huge or
// overflowing number, a run of brackets (deep nesting) and a NUL byte. The same seed gives the
// same sequence of cases, so a failure names the case number that reproduces it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace cs::test {

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : _random(seed) {}

  std::string Mutate(std::string text) {
    const int steps = Below(3) + 1;
    for (int i = 0; i < steps; ++i) MutateOnce(text);
    return text;
  }

  /// A whole number in [0, n).
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

 private:
  std::size_t At(const std::string& text) { return text.empty() ? 0 : static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1)); }

  void MutateOnce(std::string& text) {
    static constexpr std::string_view kValues[] = {
        "\"x\"", "[]", "{}", "true", "null", "-1", "0", "2147483648", "-2147483649", "1e309", "-1e400",
        "1e-400", "99999999999999999999999", "0.5", "\"\"", "NaN", "[[[[[[[[[[", "\"\\u0000\"", "1e38",
    };
    const std::size_t at = At(text);
    switch (Below(9)) {
      case 0:  // a flipped bit
        if (!text.empty()) text[std::min(at, text.size() - 1)] ^= static_cast<char>(1 << Below(8));
        break;
      case 1:  // cut short
        text.resize(at);
        break;
      case 2: {  // random bytes
        const int n = Below(8) + 1;
        std::string bytes;
        for (int i = 0; i < n; ++i) bytes += static_cast<char>(Below(256));
        text.insert(at, bytes);
        break;
      }
      case 3:  // a range deleted
        text.erase(at, static_cast<std::size_t>(Below(16)));
        break;
      case 4:  // a range doubled
        text.insert(at, text.substr(at, static_cast<std::size_t>(Below(32))));
        break;
      case 5: {  // a value (or a token) swapped for another type
        std::size_t end = at;
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != '\n' && text[end] != ' ') {
          ++end;
        }
        text.replace(at, end - at, kValues[static_cast<std::size_t>(Below(static_cast<int>(std::size(kValues))))]);
        break;
      }
      case 6:  // a huge number
        text.insert(at, Below(2) == 0 ? "1e309" : "123456789012345678901234567890");
        break;
      case 7:  // deep nesting
        text.insert(at, std::string(static_cast<std::size_t>(Below(2) == 0 ? 40 : 100000), Below(2) == 0 ? '[' : '{'));
        break;
      default:  // a NUL byte
        text.insert(at, 1, '\0');
        break;
    }
  }

  std::mt19937 _random;
};

}  // namespace cs::test
