// RegisterManager: the shop's checkout registers (`registers`, in scene order) and the decisions
// of who goes to which one. The game root calls Init first of all managers; Init chains the
// registers' purchasable additions (NextLink) before the additions manager detaches them.
//
// Tie-breaks run opposite ways: a shopper is sent to the LAST active register without a shopper
// (active: a worker whose node is active stands at it); a staff member to the FIRST register whose
// own node is active and that has no worker (the player standing at one counts as its worker).
//
// NextLink: for each register after the first, the first LinkedAddition on or below the previous
// register's node and on or below this one's (active nodes, depth first); when both exist the
// previous one's next becomes this one's. Only neighbours are linked.
//
// For the characters it is their RegisterService: the queue for shoppers, SetAutoWorker for front
// staff. The registers and the queue must live as long as the manager.
#pragma once
#include <string_view>
#include <vector>

#include "characters/RegisterService.h"
#include "core/RegisterManagerSetup.h"
#include "platform/scene/Component.h"

namespace cs {

class Customer;
class Register;
class RegisterQueue;
class Worker;

class RegisterManager : public Component, public RegisterManagerSetup, public RegisterService {
 public:
  /// Key of the stream GetRandomRegister draws from.
  static constexpr std::string_view RegisterRandom = "RegisterRandomKey";
  /// Where an assigned shopper stands, from its register's position (world axes).
  static constexpr float CustomerOffsetX = -2.0f;
  static constexpr float CustomerOffsetZ = 1.0f;

  // ---- editor-set ----
  std::vector<Register*> registers;
  RegisterQueue* registerQueue = nullptr;

  void Init() override;

  /// Assigns `customer` to the last active register without a shopper and sends it there
  /// (BuyReady); false, changing nothing, when there is none.
  bool SetCustomer(Customer* customer);
  /// Places a staff member at the first active-node register without a worker; false when none.
  bool SetAutoWorker(Worker* worker) override;
  /// A register picked by the stream "RegisterRandomKey" (nullptr without registers).
  Register* GetRandomRegister() const;

  CustomerQueue* CustomerLine() const override;

 private:
  void NextLink();
};

}  // namespace cs
