// Text: a one-style label drawn in its node's rect (counters, prices, names).
//
// `fontSize` is in UI units (the canvas's scale applies); `alignment` places the text in the rect.
// `color` tints it. Labels do not catch the pointer by default (raycastTarget false), so a counter
// over the play area does not swallow drags; a label inside a button still clicks the button when
// its own raycastTarget is set, or when the button's image lies under it.
//
// The numeric setters write into the string's existing buffer: once the text has held a number of
// that length, updating it every frame (a counting tween) allocates nothing.
#pragma once
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace cs {

class Text final : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 36;
  Alignment alignment = Alignment::MiddleCenter;

  void SetText(std::string_view value) { text.assign(value); }
  /// Plain decimal, no separators: 1234567 → "1234567".
  void SetNumber(long long value) { SetText({}, value); }
  /// The prefix followed by the number in plain decimal ("+" and 25 → "+25").
  void SetText(std::string_view prefix, long long value);
};

}  // namespace cs
