/*
 * Runs the checkout's tap game on three fields: the shopper, the piece on the tray and the flag
 * that the piece has landed. SetItem draws the answer and starts the flight, whose callback opens
 * judging. SelectAnswer, reached from a button or from the staff step in Update, then rejects the
 * answer or books the money and sells the piece, and the sold piece's callback puts the shopper
 * back into BuyReady. Money still owed sits in a table that Update pays down whatever the current
 * sale is doing.
 */
#include "stations/Register.h"

#include <algorithm>
#include <string>

#include "characters/Customer.h"
#include "core/PoolManager.h"
#include "goods/Item.h"
#include "goods/MoneyPool.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ConstRandom.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"
#include "stations/MeshButton.h"

namespace cs {

namespace {
constexpr glm::vec3 kSoldRise{0.0f, 1.0f, 0.0f};

int MoneyPiecesOf(int kind) {
  if (kind == 1) return 2;
  if (kind == 2) return 3;
  return 1;
}
}  // namespace

void Register::OnAwakeStand() { Init(); }

void Register::Init() {
  const std::string name = GetNode().Name();
  if (itemTray == nullptr) throw SceneDataError("Register \"" + name + "\": itemTray is not set");
  if (myMoneyPool == nullptr) throw SceneDataError("Register \"" + name + "\": myMoneyPool is not set");
  // Spare buttons are allowed, but with fewer buttons than pictures some drawn answer could not be
  // given. Ruling out null entries here lets the later loops dereference every button unchecked.
  if (buttons.size() < itemImages.size() ||
      std::any_of(buttons.begin(), buttons.end(), [](const MeshButton* b) { return b == nullptr; })) {
    throw SceneDataError("Register \"" + name + "\": needs one answer button per picture (" +
                         std::to_string(itemImages.size()) + "), has " + std::to_string(buttons.size()));
  }
  _randomKey = std::string(RegisterRandom) + name;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int answer = static_cast<int>(i);
    buttons[i]->OnClick.Subscribe([this, answer] { SelectAnswer(answer); }).AddTo(GetNode());
    buttons[i]->SetEnabled(false);
  }
  SetDisplay(false, nullptr, 0);
  OnInviteWorker.Add([this] {
    if (IsPlayer()) SetButtonsEnabled(true);
  });
  OnCancel.Add([this] {
    SetDisplay(false, nullptr, 0);
    SetButtonsEnabled(false);
  });
}

bool Register::IsSellStandby() const {
  return _isPlayNow && _currentItem != nullptr && _currentCustomer != nullptr && CurrentWorker() != nullptr;
}

bool Register::ButtonsEnabled() const {
  // The empty check is needed because all_of is true for an empty range.
  return !buttons.empty() && std::all_of(buttons.begin(), buttons.end(), [](const MeshButton* b) { return b->Enabled(); });
}

int Register::PendingMoneyPieces() const {
  int pieces = 0;
  for (const Payout& p : _payouts) pieces += p.left;
  return pieces;
}

long long Register::PendingMoney() const {
  long long value = 0;
  for (const Payout& p : _payouts) value += static_cast<long long>(p.left) * p.rate;
  return value;
}

void Register::SetButtonsEnabled(bool enabled) {
  for (MeshButton* button : buttons) button->SetEnabled(enabled);
}

void Register::SetDisplay(bool flag, const std::shared_ptr<const Sprite>& sprite, int price) {
  if (displayImage != nullptr) {
    displayImage->GetNode().SetActive(flag);
    displayImage->sprite = sprite;
  }
  if (priceText != nullptr) {
    if (price == 0) {
      priceText->SetText("-");
    } else {
      priceText->SetText(" ", price);
    }
  }
}

void Register::SetItem(Item* item) {
  if (item == nullptr) return;
  const int answers = static_cast<int>(itemImages.size());
  // The draw may reach its upper bound; that is still the last answer.
  const int drawn = static_cast<int>(ConstRandom::Range(0.0f, static_cast<float>(answers), _randomKey));
  // With 3 pictures a draw of 2.7 truncates to 2, and a draw of exactly 3.0 is clamped back to 2.
  // Without pictures the inner max keeps the upper bound at 0, since clamp needs bounds in order.
  _successNumber = std::clamp(drawn, 0, std::max(0, answers - 1));
  const DataStore* store = DataStore::Instance();
  if (store != nullptr && store->tutorialFlag != nullptr && store->tutorialFlag->Value() == 0) _successNumber = 1;
  const bool known = item->myID >= 0 && item->myID < answers;
  SetDisplay(true, known ? itemImages[static_cast<std::size_t>(item->myID)] : nullptr, _successNumber + 1);

  _currentItem = item;
  _isPlayNow = false;
  item->GetNode().SetParent(itemTray);
  item->LocalRotateAndJump(itemTray->Position(), itemTray->EulerAngles(), MoveTime, [this, item] {
    // The piece may have been released, or the register ended, during the flight; a late landing
    // must not open judging for a piece that is no longer current.
    if (_currentItem == item) _isPlayNow = true;
  });
}

void Register::SelectAnswer(int num) {
  if (!IsSellStandby()) return;
  if (num == _successNumber) {
    Success();
  } else {
    Failed();
  }
}

void Register::Success() {
  // This has to precede Sell, which clears `_currentItem`, the source of the kind.
  AddMoney(MoneyPiecesOf(_currentItem->myID));
  Sell();
  monitorAnimator.SetTrigger(AnimIDSuccess);
  monitorAnimator.ResetTrigger(AnimIDFailed);
  OnSuccess.Invoke();
}

void Register::Failed() {
  monitorAnimator.SetTrigger(AnimIDFailed);
  monitorAnimator.ResetTrigger(AnimIDSuccess);
}

void Register::AddMoney(int loopCount) {
  const DataStore* store = DataStore::Instance();
  const int rate = store != nullptr ? store->CustomerPriceRate() : 0;
  const glm::vec3 from = _currentCustomer != nullptr ? _currentCustomer->GetNode().Position() : GetNode().Position();
  // The whole sale is booked at once: at rate 5 with 3 pieces the total grows by 15, while 5 goes
  // to the pile now and 10 waits in a table row.
  _soldMoney += static_cast<long long>(rate) * loopCount;
  ++_soldPieces;
  myMoneyPool->AddMoney(rate, from);
  int left = loopCount - 1;
  if (left <= 0) return;
  for (Payout& p : _payouts) {
    if (p.left > 0) continue;
    p = Payout{rate, left, PayoutInterval, from};
    return;
  }
  for (; left > 0; --left) myMoneyPool->AddMoney(rate, from);
}

void Register::Sell() {
  // Closing judging before the rise keeps a second press from selling the same piece twice. The
  // local pointer carries the piece into the callback after the field is cleared.
  _isPlayNow = false;
  Item* item = _currentItem;
  _currentItem = nullptr;
  item->LocalMove(MoveTime, [this, item] {
    if (_currentCustomer != nullptr) _currentCustomer->ChangeMode(Customer::Mode::BuyReady);
    PoolManager::RePool(*item);
  }, item->GetNode().LocalPosition() + kSoldRise);
}

void Register::Update() {
  const float dt = DeltaTime();
  StepPayouts(dt);
  StepStaff(dt);
}

void Register::StepPayouts(float dt) {
  for (Payout& p : _payouts) {
    if (p.left <= 0) continue;
    p.wait -= dt;
    // Overshoot carries over: a wait of 0.2 with a step of 0.5 gives -0.3, pays, gives -0.1, pays,
    // and stops at 0.1, so one long frame pays two pieces. The small tolerance absorbs rounding
    // just above zero.
    while (p.left > 0 && p.wait <= 1e-5f) {
      myMoneyPool->AddMoney(p.rate, p.from);
      --p.left;
      p.wait += PayoutInterval;
    }
  }
}

void Register::StepStaff(float dt) {
  if (!IsSellStandby() || IsPlayer()) return;
  Worker* worker = CurrentWorker();
  worker->SumEventTimer(worker->RegisterSpeed() * dt);
  if (!worker->IsCompleteTimer()) return;
  worker->ResetEventTimer();
  const auto right = static_cast<std::size_t>(_successNumber);
  if (right < buttons.size()) {
    buttons[right]->Push();
  } else {
    SelectAnswer(_successNumber);  // the tutorial's answer on a register with a single button
  }
}

void Register::SetAutoWorker(Worker* worker) {
  if (worker == nullptr) return;
  SetCurrentWorker(worker);
  InteractiveWorker(*worker);
  if (standPoint != nullptr) standPoint->SetActive(false);
}

Item* Register::ReleaseItem() {
  // `_isPlayNow` may stay true here. That opens nothing, because IsSellStandby also needs a piece
  // and a shopper, and SetItem clears the flag for the next piece.
  Item* item = _currentItem;
  _currentItem = nullptr;
  _currentCustomer = nullptr;
  return item;
}

void Register::End() {
  SetDisplay(false, nullptr, 0);
  // Both fields must be cleared before OnEndGame: the queue answers it by assigning its head, and
  // the manager only picks a register without a shopper. Clearing afterwards would also wipe the
  // new assignment.
  _currentItem = nullptr;
  _currentCustomer = nullptr;
  OnEndGame.Invoke();
}

}  // namespace cs
