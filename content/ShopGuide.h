// ShopGuide: the first-minutes tutorial as the shop shows it — the guiding arrow at the player's
// feet, its five targets, the four pointer markers and the ArrowPresenter that runs the steps,
// with the hint line on the HUD (TutorialHint).
//
// Targets (the arrow's path ends there; named so the state dump says where it points):
//   0 TargetStation    the unpacking station's mat        (GoToOpenBox)
//   1 TargetStockBoxA  where the player takes bananas     (GoToBackYard)
//   2 TargetShelfA     where the player fills shelf A     (GoToShelves)
//   3 TargetRegister1  register 1's stand                 (GotoRegister)
//   4 TargetJobBoard   the job board, which opens the menu (WorkerInvite)
// Pointers (bobbing arrows, red; shown by the steps):
//   0 over the box waiting in queue A, seen from the station's view, until a box is on the tray
//   1 over the cut gauge in the close-up while a box is on the tray
//   2 over register 1's second answer button (the right one while the tutorial runs)
//   3 a pulsing frame round the first yard worker's Hire face on the menu's staff page
// The arrow is a flat yellow arrow on the floor ahead of the player; its agent (stopping distance
// kStoppingDistance) only finds paths and stays out of the crowd.
#pragma once
#include <glm/glm.hpp>

namespace cs {

class ArrowPresenter;
class ItemBox;
class ItemShelves;
class LevelUpButton;
class LevelValue;
class Node;
class Register;
class RegisterQueue;
class StockBox;
class Text;
class Unpacking;
class World;

class ShopGuide {
 public:
  static constexpr float kStoppingDistance = 0.5f;

  /// What the tutorial watches and points at (all set by the scene).
  struct Refs {
    Node* player = nullptr;
    ItemBox* playerBox = nullptr;
    Unpacking* station = nullptr;
    StockBox* stockA = nullptr;
    ItemShelves* shelfA = nullptr;
    Register* register1 = nullptr;
    RegisterQueue* queue = nullptr;
    LevelUpButton* firstHire = nullptr;
    LevelValue* firstWorker = nullptr;
    /// The first hire's Hire face, which pointer 3 frames.
    Node* hireFace = nullptr;
    Node* hint = nullptr;
    Text* hintText = nullptr;
  };

  /// Builds the tutorial under `root` (a built tree).
  static ArrowPresenter& Build(World& world, Node& root, const Refs& refs);
};

}  // namespace cs
