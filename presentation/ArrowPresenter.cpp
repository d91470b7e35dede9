/*
 * Runs the tutorial as steps on a StateMachineMove: step callbacks aim the arrow and switch the
 * markers, while subscriptions to the boxes, queue, register and hire button request the moves
 * between steps. Awake validates the scene references first, and the other methods rely on that
 * when they use those fields without testing them.
 */
#include "presentation/ArrowPresenter.h"

#include <string>

#include "core/StateMachineMove.h"
#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"
#include "presentation/Arrow.h"
#include "stations/Register.h"
#include "stations/RegisterQueue.h"
#include "stations/Unpacking.h"
#include "upgrades/LevelUpButton.h"

namespace cs {

using T = ArrowPresenter::Tutorial;

std::string_view ArrowPresenter::TutorialName(Tutorial tutorial) {
  switch (tutorial) {
    case T::Any: return "Any";
    case T::OpenWait: return "OpenWait";
    case T::GoToOpenBox: return "GoToOpenBox";
    case T::GoToBackYard: return "GoToBackYard";
    case T::GoToShelves: return "GoToShelves";
    case T::RegisterWait: return "RegisterWait";
    case T::GotoRegister: return "GotoRegister";
    case T::WorkerInviteWait: return "WorkerInviteWait";
    case T::WorkerInvite: return "WorkerInvite";
    case T::End: return "End";
  }
  // Reached by a value outside the enum, such as an integer cast to Tutorial.
  return "Unknown";
}

void ArrowPresenter::ChangeMode(Tutorial tutorial) {
  // Before Awake has created the machine, a request is dropped, not queued.
  if (_stateMachine != nullptr) _stateMachine->ChangeMode(tutorial);
}

void ArrowPresenter::NextTutorial(StateMachineMove& machine, Tutorial current, Tutorial next) {
  // For example, a move from OpenWait to GoToOpenBox happens while the ID is 1; at ID 4 the same
  // event changes nothing. Passing Any skips the comparison.
  if (current == T::Any || machine.currentID() == static_cast<int>(current)) machine.ChangeMode(next);
}

ArrowPresenter::Tutorial ArrowPresenter::CurrentTutorial() const {
  // A negative ID is reported as Any, not cast to a value that has no enumerator.
  if (_stateMachine == nullptr || _stateMachine->currentID() < 0) return T::Any;
  return static_cast<Tutorial>(_stateMachine->currentID());
}

void ArrowPresenter::Validate() const {
  const std::string who = "ArrowPresenter on '" + GetNode().Name() + "': ";
  const auto need = [&](const void* p, const char* field) {
    if (p == nullptr) throw SceneDataError(who + field + " is not set");
  };
  need(arrow, "arrow");
  need(unpacking, "unpacking");
  need(bananaBox, "bananaBox");
  need(bananaBackYard, "bananaBackYard");
  need(playerBox, "playerBox");
  need(bananaShelves, "bananaShelves");
  need(register_, "register");
  need(registerQueue, "registerQueue");
  need(targetLevelupButton, "targetLevelupButton");
  need(firstWorker, "firstWorker");
  const auto list = [&](const std::vector<Node*>& nodes, std::size_t count, const char* field) {
    // The size is checked first so that the loop stays inside the vector. Extra entries pass
    // unchecked: with six targets the sixth is neither tested nor used.
    if (nodes.size() < count) {
      throw SceneDataError(who + field + " holds " + std::to_string(nodes.size()) + " nodes, " +
                           std::to_string(count) + " needed");
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (nodes[i] == nullptr) throw SceneDataError(who + field + "[" + std::to_string(i) + "] is empty");
    }
  };
  list(tutorialTargets, kTargetCount, "tutorialTargets");
  list(tutorialPointers, kPointerCount, "tutorialPointers");
}

void ArrowPresenter::SetTarget(int index) {
  // A negative index means no target. Others are not range-checked here and must stay below
  // kTargetCount, the size Validate guarantees.
  arrow->SetTarget(index < 0 ? nullptr : tutorialTargets[static_cast<std::size_t>(index)]);
}

void ArrowPresenter::ShowPointer(int index, bool shown) {
  Node* pointer = tutorialPointers[static_cast<std::size_t>(index)];
  // GoToOpenBox calls this repeatedly while it runs, so SetActive is left out when the marker is
  // already in the wanted state.
  if (pointer->ActiveSelf() != shown) pointer->SetActive(shown);
}

void ArrowPresenter::FinishTutorial() {
  // The arrow is cleared before the store is looked up, so it goes away even when there is no flag
  // to write.
  SetTarget(-1);
  if (DataStore* store = DataStore::Instance(); store != nullptr && store->tutorialFlag != nullptr) {
    store->tutorialFlag->SetValue(1);
  }
}

void ArrowPresenter::RegisterSteps() {
  StateMachineMove& m = *_stateMachine;
  m.AddEvents(T::OpenWait, [this] { SetTarget(-1); }, {}, {});
  // The selection can change during the step, so markers 0 and 1 are chosen in the middle
  // callback, not once on entry.
  m.AddEvents(T::GoToOpenBox, [this] { SetTarget(0); }, [this] {
    const bool selected = unpacking->IsSelectItem();
    ShowPointer(0, !selected);
    ShowPointer(1, selected);
  }, [this] {
    ShowPointer(0, false);
    ShowPointer(1, false);
  });
  // No exit callback is needed here, since the entry of the following step replaces or clears the
  // target.
  m.AddEvents(T::GoToBackYard, [this] { SetTarget(1); }, {}, {});
  m.AddEvents(T::GoToShelves, [this] { SetTarget(2); }, {}, {});
  m.AddEvents(T::RegisterWait, [this] { SetTarget(-1); }, {}, {});
  m.AddEvents(T::GotoRegister, [this] {
    SetTarget(3);
    ShowPointer(2, true);
  }, {}, [this] { ShowPointer(2, false); });
  m.AddEvents(T::WorkerInviteWait, [this] { SetTarget(-1); }, {}, {});
  m.AddEvents(T::WorkerInvite, [this] {
    SetTarget(4);
    ShowPointer(3, true);
  }, {}, [this] {
    SetTarget(-1);
    ShowPointer(3, false);
  });
  m.AddEvents(T::End, [this] { FinishTutorial(); }, {}, {});

  // The events, each acting only in its own step. The containers and callback lists outlive no
  // scene of theirs, but the presenter may go first: the handlers hold it weakly.
  const Weak<ArrowPresenter> self(this);
  // The returned handler holds copies of self, current and to, so it stays valid after
  // RegisterSteps returns.
  const auto next = [self](Tutorial current, Tutorial to) {
    return [self, current, to] {
      if (self && self->_stateMachine != nullptr) NextTutorial(*self->_stateMachine, current, to);
    };
  };
  bananaBox->AddOnAddItem(next(T::OpenWait, T::GoToOpenBox));
  bananaBackYard->AddOnAddItem(next(T::GoToOpenBox, T::GoToBackYard));
  playerBox->AddOnAddItem(next(T::GoToBackYard, T::GoToShelves));
  bananaShelves->AddOnAddItem(next(T::GoToShelves, T::RegisterWait));
  registerQueue->OnAddCustomer.Add(next(T::RegisterWait, T::GotoRegister));
  register_->OnSuccess.Add(next(T::GotoRegister, T::WorkerInviteWait));
  // This is the one pair of steps that can also go backward: true moves step 7 to 8, and false
  // moves step 8 back to 7.
  targetLevelupButton->IsAnyActive
      .Subscribe([self](const bool& active) {
        if (!self || self->_stateMachine == nullptr) return;
        if (active) {
          NextTutorial(*self->_stateMachine, T::WorkerInviteWait, T::WorkerInvite);
        } else {
          NextTutorial(*self->_stateMachine, T::WorkerInvite, T::WorkerInviteWait);
        }
      })
      .AddTo(GetNode());
}

void ArrowPresenter::Awake() {
  Validate();
  _stateMachine = &GetNode().AddComponent<StateMachineMove>();
  for (int i = 0; i < kPointerCount; ++i) ShowPointer(i, false);
  // Needs the machine created above, and must come before the first ChangeMode so that the entered
  // step has its callbacks.
  RegisterSteps();
  const Weak<ArrowPresenter> self(this);
  firstWorker
      ->Subscribe([self](int level) {
        if (self && level >= 0) self->ChangeMode(T::End);
      })
      .AddTo(GetNode());
  // The flag is read after the subscription: if that has already reached End, FinishTutorial has
  // written 1, and the tutorial stays at End instead of starting over at OpenWait.
  const DataStore* store = DataStore::Instance();
  const bool done = store != nullptr && store->tutorialFlag != nullptr && store->tutorialFlag->Value() != 0;
  ChangeMode(done ? T::End : T::OpenWait);
}

}  // namespace cs
