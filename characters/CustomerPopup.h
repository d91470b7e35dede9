// CustomerPopup: the small bubble above a shopper that waits at a shelf lacking its goods: the
// goods picture, how many of that kind the shopper wants in this run, and how many it already has.
// Hidden at creation; the shopper shows and fills it.
#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class Image;
struct Sprite;
class Text;

class CustomerPopup : public Component {
 public:
  // ---- editor-set ----
  Image* image = nullptr;
  Text* maxCount = nullptr;
  Text* haveCount = nullptr;
  /// One picture per goods kind, indexed by kind.
  std::vector<std::shared_ptr<const Sprite>> itemImages;

  /// Shows or hides the popup's node.
  void SetView(bool flag);
  /// Picture of `itemID` (none for a kind without one), and the two numbers in plain decimal.
  void SetUI(int itemID, int maxItem, int haveItem);

  void Awake() override { SetView(false); }
};

}  // namespace cs
