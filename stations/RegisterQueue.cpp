/*
 * Keeps the waiting shoppers in one vector whose order is the line, and turns each change of that
 * order into new walking targets. Register callbacks prompt it to offer its head, and the manager
 * decides whether a register can take it.
 */
#include "stations/RegisterQueue.h"

#include <algorithm>

#include "characters/Customer.h"
#include "characters/CustomerRegister.h"
#include "platform/scene/Node.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"

namespace cs {

void RegisterQueue::Awake() {
  _customers.reserve(64);
  if (myRegisterManager == nullptr) return;
  for (Register* reg : myRegisterManager->registers) {
    if (reg == nullptr) continue;
    reg->OnInviteWorker.Add([this] { Dequeue(); });
    reg->OnEndGame.Add([this] { Dequeue(); });
  }
}

glm::vec3 RegisterQueue::SpotOf(int index) const {
  return GetNode().Position() + glm::vec3(Spacing * static_cast<float>(index), 0.0f, 0.0f);
}

void RegisterQueue::Move() {
  for (std::size_t i = 0; i < _customers.size(); ++i) _customers[i]->SetNav(SpotOf(static_cast<int>(i)));
}

void RegisterQueue::Add(Customer* customer) {
  if (customer == nullptr) return;
  if (std::find(_customers.begin(), _customers.end(), customer) == _customers.end()) _customers.push_back(customer);
  Move();
  OnAddCustomer.Invoke();
}

void RegisterQueue::Back(Customer* customer) {
  if (customer == nullptr) return;
  // Erasing first moves a shopper who is still in the line to the head instead of listing it
  // twice.
  std::erase(_customers, customer);
  _customers.insert(_customers.begin(), customer);
  if (CustomerRegister* reg = customer->MyRegister()) {
    // A register that still named this shopper would count as playing, and the manager would pass
    // it over.
    reg->SetCurrentCustomer(nullptr);
    customer->SetMyRegister(nullptr);
  }
  Move();
}

void RegisterQueue::Dequeue() {
  if (_customers.empty() || myRegisterManager == nullptr) return;
  Customer* head = _customers.front();
  // On refusal the line is untouched, and the same head is offered again on the next call.
  if (!myRegisterManager->SetCustomer(head)) return;
  // The assignment may have run callbacks; remove the shopper wherever it stands now.
  std::erase(_customers, head);
  Move();
}

}  // namespace cs
