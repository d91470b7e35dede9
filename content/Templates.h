// Templates: the shop's goods pieces and cardboard boxes, registered by name in the
// TemplateRegistry (the object pools make their copies from these builders).
//
//   kind 0  "PieceA"  bananas — a hand of three yellow crescents lying along z, a brown stem
//   kind 1  "PieceB"  apples — a round red apple with a stalk and a leaf
//   kind 2  "PieceC"  milk — a tall white carton with a blue band and a blue gable top
// A piece's meshes hang under its "Look" child (Item::look), which squashes as the piece lands.
//   "CardboardBoxA/B/C"  a brown box holding pieces of that kind (TruckBox), a coloured label of
//                        its goods on the front, a tape across the lid and two lid flaps moved by
//                        the animator parameters "Time" and "OpenTrigger" (CardboardLook); its
//                        collider is what a tap hits.
// Every piece stands on its node's origin and is about 0.3 m tall at scale 1; a box is 0.7 m wide,
// 0.5 m deep and 0.5 m tall. Register() is idempotent (the registry is process-wide state).
#pragma once
#include <glm/glm.hpp>
#include <string>

namespace cs {

class Node;
class World;

class Templates {
 public:
  static constexpr float kBoxWidth = 0.7f, kBoxDepth = 0.5f, kBoxHeight = 0.5f;
  static constexpr int kBoxCapacity = 6;

  static std::string PieceName(int kind);
  static std::string BoxName(int kind);
  /// The goods colour of a kind (labels, icons).
  static glm::vec4 GoodsColor(int kind);
  /// The goods' display name ("Bananas", "Apples", "Milk").
  static const char* GoodsName(int kind);

  /// Registers every builder above.
  static void Register();
};

}  // namespace cs
