#include "platform/ui/Text.h"

#include <charconv>

namespace cs {

void Text::SetText(std::string_view prefix, long long value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;  // 24 characters hold every long long
  text.assign(prefix);
  text.append(digits, end);
}

}  // namespace cs
