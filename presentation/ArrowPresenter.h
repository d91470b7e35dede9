// ArrowPresenter: the one-time tutorial that leads a new player through the first loop — open the
// delivered box at the unpacking station, fetch bananas from the stock box, put them on the shelf,
// wait for a shopper, serve it at the register, then hire the first staff member.
//
// The steps (Tutorial) run on a per-frame state machine on the presenter's node; each step sets the
// arrow's target (tutorialTargets[0 … 4]) and shows its pointer markers (tutorialPointers[0 … 3]):
//   OpenWait          no arrow               → GoToOpenBox when bananaBox accepts an item
//   GoToOpenBox       arrow → target 0; pointer 0 while no box is on the tray, pointer 1 while
//                     one is (both hidden on exit)  → GoToBackYard when bananaBackYard accepts one
//   GoToBackYard      arrow → target 1       → GoToShelves when playerBox accepts one
//   GoToShelves       arrow → target 2       → RegisterWait when bananaShelves accepts one
//   RegisterWait      no arrow               → GotoRegister when a shopper joins registerQueue
//   GotoRegister      arrow → target 3, pointer 2 (hidden on exit) → WorkerInviteWait on a right
//                     answer at `register`
//   WorkerInviteWait  no arrow               → WorkerInvite when the hire becomes affordable
//                     (targetLevelupButton.IsAnyActive changes to true)
//   WorkerInvite      arrow → target 4, pointer 3; on exit no arrow, pointer 3 hidden
//                                            → back to WorkerInviteWait when it changes to false
//   End               no arrow; DataStore.tutorialFlag = 1 (final)
// Each event acts only in exactly the step of its row; in any other step it is ignored. The one
// exception: whenever `firstWorker` is 0 or more (the first staff member hired) the tutorial jumps
// to End from any step — at creation too, since the level value reports its value at once.
//
// Start-up (at creation): the state machine, every pointer hidden, the steps and events registered,
// the firstWorker rule, then End when the saved flag is non-zero, else OpenWait. The step itself is
// not saved: a game restarted before the end begins again at OpenWait. While the flag is 0 the
// register's right answer is always its second button (the register reads the flag).
//
// Scene data: tutorialTargets must hold five nodes and tutorialPointers four, none of them empty,
// and every watched object must be set; otherwise creation throws SceneDataError naming the field.
#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class Arrow;
class ItemBox;
class LevelUpButton;
class LevelValue;
class Node;
class Register;
class RegisterQueue;
class StateMachineMove;
class Unpacking;

class ArrowPresenter : public Component {
 public:
  enum class Tutorial {
    Any = 0,
    OpenWait = 1,
    GoToOpenBox = 2,
    GoToBackYard = 3,
    GoToShelves = 4,
    RegisterWait = 5,
    GotoRegister = 6,
    WorkerInviteWait = 7,
    WorkerInvite = 8,
    End = 9,
  };
  static constexpr int kTargetCount = 5;
  static constexpr int kPointerCount = 4;

  // ---- editor-set ----
  Arrow* arrow = nullptr;
  Unpacking* unpacking = nullptr;
  ItemBox* bananaBox = nullptr;
  ItemBox* bananaBackYard = nullptr;
  ItemBox* playerBox = nullptr;
  ItemBox* bananaShelves = nullptr;
  /// The register whose right answer ends GotoRegister ("register" is a C++ keyword).
  Register* register_ = nullptr;
  RegisterQueue* registerQueue = nullptr;
  LevelUpButton* targetLevelupButton = nullptr;
  LevelValue* firstWorker = nullptr;
  std::vector<Node*> tutorialTargets;
  std::vector<Node*> tutorialPointers;

  /// Jumps to a step (its entry runs; the old step's exit first).
  void ChangeMode(Tutorial tutorial);
  /// Switches `machine` to `next` when `current` is Any or is the machine's step; else nothing.
  static void NextTutorial(StateMachineMove& machine, Tutorial current, Tutorial next);

  /// The step the tutorial is in (Any before creation).
  Tutorial CurrentTutorial() const;
  static std::string_view TutorialName(Tutorial tutorial);

  void Awake() override;

 private:
  void Validate() const;
  void RegisterSteps();
  void SetTarget(int index);
  void ShowPointer(int index, bool shown);
  void FinishTutorial();

  StateMachineMove* _stateMachine = nullptr;
};

}  // namespace cs
