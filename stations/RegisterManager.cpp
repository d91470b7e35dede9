/*
 * Pairs shoppers and staff with registers by scanning the editor-set list on each call. It keeps
 * no record of its own: whether a register is free is read from the register, so the two cannot
 * disagree. The scans skip null entries.
 */
#include "stations/RegisterManager.h"

#include <algorithm>

#include "characters/Customer.h"
#include "platform/scene/Node.h"
#include "progression/ConstRandom.h"
#include "stations/LinkedAddition.h"
#include "stations/Register.h"
#include "stations/RegisterQueue.h"

namespace cs {

void RegisterManager::Init() { NextLink(); }

CustomerQueue* RegisterManager::CustomerLine() const { return registerQueue; }

void RegisterManager::NextLink() {
  LinkedAddition* previous = nullptr;
  bool first = true;
  for (Register* reg : registers) {
    LinkedAddition* current = reg != nullptr ? reg->GetNode().GetComponentInChildren<LinkedAddition>() : nullptr;
    if (!first && previous != nullptr && current != nullptr) previous->SetNextObject(current);
    // A null register or one without an addition leaves null here and breaks the chain: in the
    // order A, none, C, nothing is linked.
    previous = current;
    first = false;
  }
}

bool RegisterManager::SetCustomer(Customer* customer) {
  if (customer == nullptr) return false;
  Register* chosen = nullptr;
  for (Register* reg : registers) {
    if (reg != nullptr && reg->IsActive() && !reg->IsPlaying()) chosen = reg;  // the last one wins
  }
  if (chosen == nullptr) return false;
  // Shopper and register are linked both ways and the walking target is set before the mode
  // changes, so BuyReady starts with everything in place.
  customer->SetMyRegister(chosen);
  chosen->SetCurrentCustomer(customer);
  customer->SetNav(chosen->GetNode().Position() + glm::vec3(CustomerOffsetX, 0.0f, CustomerOffsetZ));
  customer->ChangeMode(Customer::Mode::BuyReady);
  return true;
}

bool RegisterManager::SetAutoWorker(Worker* worker) {
  if (worker == nullptr) return false;
  for (Register* reg : registers) {
    if (reg != nullptr && reg->GetNode().ActiveSelf() && reg->CurrentWorker() == nullptr) {
      reg->SetAutoWorker(worker);
      return true;
    }
  }
  return false;
}

Register* RegisterManager::GetRandomRegister() const {
  if (registers.empty()) return nullptr;
  const int n = static_cast<int>(registers.size());
  const int drawn = static_cast<int>(ConstRandom::Range(0.0f, static_cast<float>(n), RegisterRandom));
  return registers[static_cast<std::size_t>(std::clamp(drawn, 0, n - 1))];
}

}  // namespace cs
