// ShopFrontTemplates: the templates of the shop front, registered by name in the TemplateRegistry
// with the goods templates (Templates::Register calls Register here).
//
//   "Money"    a bundle of green bank notes with a paper strap, the piece of money a sale pays into
//              a register's pile; kMoneyHeight thick, so piles stack them that far apart
//   "Shopper"  a shopper (Customer): a navigation agent, a capsule body for doors, its own carried
//              box in front, the want popup over its head, and four bodies (BodyCount) that tell
//              shoppers apart — a round one in a coat, a tall one, a short one with a cap, one
//              with a bun — of which Customer shows one at random.
// It also registers the goods pictures "GoodsA", "GoodsB", "GoodsC" (SpriteRegistry) that the
// register monitors and the want popups show.
#pragma once
#include <memory>
#include <string_view>

namespace cs {

struct Sprite;

class ShopFrontTemplates {
 public:
  static constexpr std::string_view kMoney = "Money";
  /// The height of one bundle of notes (the column spacing of a money pile).
  static constexpr float kMoneyHeight = 0.075f;
  static constexpr std::string_view kShopper = "Shopper";
  static constexpr int BodyCount = 4;

  /// The picture of goods kind `kind` ("GoodsA" …), registered by Register.
  static std::shared_ptr<const Sprite> GoodsSprite(int kind);
  static void Register();
};

}  // namespace cs
