// LevelUpButtonView: the widgets of one level-up offer, and the one rule that sets them.
//
// SetViewState(price, isLevelMax, isFailed, isEmpty, isEnable, states) shows one of four faces:
//   hidden    not isEnable: the whole panel (`baseObject`) hidden, nothing else touched;
//   hire      isEmpty (level < 0): the hire face (`emptyButton`) with the price; covered by
//             `emptyDisableCover` and not clickable while the money is short (isFailed);
//   level-up  the level-up face (`normalButton`), price, current figure (`statesValue`) and the
//             scene's extra text (`additionalValue`); covered and not clickable while short;
//   end       isLevelMax: `endCover` shown, the level-up face and the extra text hidden (price and
//             figure are still written).
// Without `baseObject` the view is never updated. Every other widget is optional. Numbers are
// plain decimal integers, written into the texts' own buffers (no allocation once they have held
// a number that long).
#pragma once
#include <functional>
#include <vector>

namespace cs {

class Button;
class Node;
class Text;

struct LevelUpButtonView {
  Node* baseObject = nullptr;
  /// The hire face, used while the level is below 0.
  Button* emptyButton = nullptr;
  /// The level-up face.
  Button* normalButton = nullptr;
  /// Every one shows the price.
  std::vector<Text*> priceTexts;
  Node* emptyDisableCover = nullptr;
  Node* normalDisableCover = nullptr;
  Node* endCover = nullptr;
  Text* statesValue = nullptr;
  Text* additionalValue = nullptr;

  /// Adds `action` as click listener to both faces, each where present.
  void AddButtonEvents(const std::function<void()>& action);
  void SetViewState(int price, bool isLevelMax, bool isFailed, bool isEmpty, bool isEnable, int states);
};

}  // namespace cs
