// Register: the checkout station. A worker occupies it as at every PlayerStand — the player
// after the invite second, or a staff member placed by the register manager. A shopper assigned to
// it (RegisterManager::SetCustomer) hands its goods over one piece at a time; for each piece the
// register plays a short tap game: the monitor shows the piece's picture and a number, and the
// worker presses the answer button with that number.
//
//   Free            no CurrentCustomer; the register manager assigns one.
//   Waiting         a shopper, no piece yet: SetItem starts a sale, End frees the register.
//   Item flying     SetItem drew the answer (SuccessNumber, from the stream "RegisterRandom" +
//                   the register node's name; always 1 — the second button — while the saved
//                   tutorial flag is 0), lit the monitor (picture, " n" with n = SuccessNumber+1)
//                   and sent the piece onto `itemTray` (0.5 s rotate-and-jump).
//   Answering       the piece has landed: a press of button i is judged against SuccessNumber.
//                   A wrong one only plays "FailureTrigger"; the right one sells the piece.
//   Selling         the piece rises one unit in 0.5 s and goes back to its pool; the shopper is
//                   switched back to BuyReady and hands over its next piece (or calls End).
// A sale pays 1, 2 or 3 money pieces for kinds 0, 1, 2, each worth DataStore::CustomerPriceRate
// as it was at the right answer, into `myMoneyPool`, 0.2 s apart, flying from where the shopper
// stood at the right answer.
//
// Who presses. The buttons take taps only while the player works the register (enabled on the
// player's invite, disabled again on OnCancel, when the display also goes blank). A staff member
// fills its work timer at RegisterSpeed per second while a piece waits for an answer and presses
// the right button (MeshButton::Push) when it is complete: one timer cycle per piece.
//
// When the worker goes (OnCancel) the sale stays open: the shopper sees an inactive register,
// takes the piece back with ReleaseItem (which also frees the register) and returns to the head
// of the queue. The display is blank from then until the next piece.
//
// The payout runs in the register's own frame step rather than as a separate routine: pending
// payments are kept in a small fixed table, so a sale allocates nothing (should the table ever be
// full, the rest of that sale is paid at once).
//
// Scene data: `itemTray`, `myMoneyPool` and at least as many `buttons` as `itemImages` are
// required (SceneDataError at set-up). Lifetimes: shoppers and the pile live as long as the scene.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "characters/CustomerRegister.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorRef.h"
#include "platform/reactive/CallbackList.h"
#include "stations/PlayerStand.h"

namespace cs {

class Customer;
class Image;
class Item;
class MeshButton;
class MoneyPool;
class Node;
struct Sprite;
class Text;

class Register : public PlayerStand, public CustomerRegister {
 public:
  /// Prefix of the key of each register's answer stream.
  static constexpr std::string_view RegisterRandom = "RegisterRandom";
  static constexpr int AnimIDSuccess = Animator::StringToHash("SuccessTrigger");
  static constexpr int AnimIDFailed = Animator::StringToHash("FailureTrigger");
  /// Seconds of the piece's jump onto the tray and of its rise when sold.
  static constexpr float MoveTime = 0.5f;
  /// Seconds between two money pieces of one sale.
  static constexpr float PayoutInterval = 0.2f;
  /// Sales whose money is still being paid out at once (more are paid at once).
  static constexpr std::size_t MaxPendingPayouts = 8;

  // ---- editor-set ----
  Node* itemTray = nullptr;
  AnimatorRef monitorAnimator;
  Image* displayImage = nullptr;
  Text* priceText = nullptr;
  /// One picture per goods kind; their count is the number of possible answers.
  std::vector<std::shared_ptr<const Sprite>> itemImages;
  /// The answer buttons: button i gives answer i.
  std::vector<MeshButton*> buttons;
  MoneyPool* myMoneyPool = nullptr;

  /// Raised by End (the queue sends the next shopper).
  CallbackList OnEndGame;
  /// Raised after every right answer.
  CallbackList OnSuccess;

  Register() { hideStandPoint = true; }

  // ---- properties ----
  bool IsPlaying() const { return _currentCustomer != nullptr; }
  Customer* CurrentCustomer() const override { return _currentCustomer; }
  void SetCurrentCustomer(Customer* customer) override { _currentCustomer = customer; }
  int SuccessNumber() const { return _successNumber; }
  /// The piece on the tray (flying or waiting for an answer), or nullptr.
  Item* CurrentItem() const { return _currentItem; }
  bool IsPlayNow() const { return _isPlayNow; }
  /// An answer is judged now: the piece has landed and shopper, piece and worker are present.
  bool IsSellStandby() const;
  /// Whether the buttons take taps.
  bool ButtonsEnabled() const;
  /// Money pieces still to be paid for past sales, and their value.
  int PendingMoneyPieces() const;
  long long PendingMoney() const;
  /// The money of every sale since start (paid in or still pending), and the pieces sold.
  long long SoldMoney() const { return _soldMoney; }
  int SoldPieces() const { return _soldPieces; }

  // ---- CustomerRegister ----
  bool IsRegisterActive() const override { return IsActive(); }
  void SetItem(Item* item) override;
  Item* ReleaseItem() override;
  void End() override;
  Node& RegisterNode() const override { return GetNode(); }

  /// Places a staff member at the register (the register manager calls it).
  void SetAutoWorker(Worker* worker);
  /// Judges answer `num` (what button num's press does).
  void SelectAnswer(int num);

  void Update() override;

 protected:
  void OnAwakeStand() override;

 private:
  struct Payout {
    int rate = 0;
    int left = 0;
    float wait = 0.0f;
    glm::vec3 from{0.0f};
  };

  void Init();
  void SetDisplay(bool flag, const std::shared_ptr<const Sprite>& sprite, int price);
  void SetButtonsEnabled(bool enabled);
  void Success();
  void Failed();
  void Sell();
  void AddMoney(int loopCount);
  void StepPayouts(float dt);
  void StepStaff(float dt);

  Customer* _currentCustomer = nullptr;
  Item* _currentItem = nullptr;
  int _successNumber = 0;
  bool _isPlayNow = false;
  std::string _randomKey;
  long long _soldMoney = 0;
  int _soldPieces = 0;
  std::array<Payout, MaxPendingPayouts> _payouts{};
};

}  // namespace cs
