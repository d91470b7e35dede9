/*
 * Keeps sale money as a pile of pieces and pays it out to a collector standing in it. AddMoney
 * adds a piece and its value; the trigger callbacks set and clear the current collector, which
 * Update checks before its timer lets GetMoney move one piece. The level values are written in the
 * same calls that change the pile, so Start can rebuild it from them.
 */
#include "goods/MoneyPool.h"

#include "core/PoolManager.h"
#include "goods/MoneyCollector.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"

namespace cs {

int MoneyPool::MoneyValue() const { return moneyValue != nullptr ? moneyValue->Value() : 0; }

int MoneyPool::MoneyItemCount() const { return moneyItemCount != nullptr ? moneyItemCount->Value() : 0; }

MoneyCollector* MoneyPool::CurrentPlayer() const { return _currentPlayerNode ? _currentPlayer : nullptr; }

void MoneyPool::Start() {
  Item::Init();
  if (moneyPrefab == nullptr || moneyValue == nullptr || moneyItemCount == nullptr) {
    throw SceneDataError("MoneyPool \"" + GetNode().Name() + "\": moneyPrefab, moneyValue and moneyItemCount must be set");
  }
  ClearItemPointChild();
  _startValue = moneyValue->Value();
  const glm::vec3 centre = GetNode().Position();
  const int saved = moneyItemCount->Value();
  // Passing false leaves the saved count alone during the rebuild; otherwise it would read 1 after
  // the first of 5 pieces.
  for (int i = 0; i < saved; ++i) EmitMoney(centre, false);
  if (saved <= 0 && moneyValue->Value() > 0) EmitMoney(centre, true);
}

void MoneyPool::EmitMoney(const glm::vec3& emitPoint, bool valueUpdate) {
  if (moneyPrefab == nullptr) return;
  Item* piece = PoolManager::InstantiateObject(*moneyPrefab, false, true);
  Node& node = piece->GetNode();
  node.SetParent(&GetNode());
  node.SetPosition(emitPoint);
  node.SetActive(true);
  StackItem(piece, nullptr, MoveTime, JumpPower);
  // The count is read back after stacking, not incremented, so a piece that a full pile turned
  // away is not counted.
  if (valueUpdate && moneyItemCount != nullptr) moneyItemCount->SetValue(MyItemCount());
}

void MoneyPool::AddMoney(int value, const glm::vec3& emitPoint) {
  EmitMoney(emitPoint, true);
  if (moneyValue != nullptr) moneyValue->SetValue(moneyValue->Value() + value);
  _paidIn += value;
}

void MoneyPool::Update() {
  if (CurrentPlayer() == nullptr) return;
  _emitTimer -= DeltaTime();
  if (_emitTimer < 0.0f) {
    // Adding the interval keeps the overshoot: from 0, a 0.25 s frame gives -0.25, then -0.15, so
    // the next frame pays again. One frame pays at most one piece.
    _emitTimer += EmitDuration;
    GetMoney();
  }
}

void MoneyPool::GetMoney() {
  const int pieces = MyItemCount();
  if (pieces <= 0) return;
  // 10 in 3 pieces pays 3, then 7 / 2 = 3, then 4 / 1 = 4.
  const int share = MoneyValue() / pieces;
  Item* piece = ItemPop();
  if (piece != nullptr) {
    Node* target = _currentPlayer->HomingTarget();
    if (target == nullptr) target = &static_cast<Component*>(_currentPlayerNode.Get())->GetNode();
    // Parented to the target and jumping to local zero, the piece follows a player who keeps
    // walking.
    piece->GetNode().SetParent(target);
    piece->LocalJumpMove(MoveTime, JumpPower, [piece] { PoolManager::RePool(*piece); }, glm::vec3(0.0f));
  }
  if (moneyValue != nullptr) moneyValue->SetValue(moneyValue->Value() - share);
  _collected += share;
  if (DataStore* store = DataStore::Instance(); store != nullptr && store->currentMoney != nullptr) {
    store->currentMoney->SetValue(store->currentMoney->Value() + share);
  }
  if (moneyItemCount != nullptr) moneyItemCount->SetValue(MyItemCount());
}

void MoneyPool::OnTriggerEnter(Collider& other) {
  MoneyCollector* collector = MoneyCollector::FromCollider(other);
  if (collector == nullptr) return;
  _currentPlayer = collector;
  // The raw pointer cannot show that the collector was destroyed; this weak handle can, and
  // CurrentPlayer tests it first.
  _currentPlayerNode = Weak<Component>(dynamic_cast<Component*>(collector));
  _emitTimer = 0.0f;
}

void MoneyPool::OnTriggerExit(Collider& other) {
  MoneyCollector* collector = MoneyCollector::FromCollider(other);
  if (collector == nullptr || collector != CurrentPlayer()) return;
  _currentPlayer = nullptr;
  _currentPlayerNode.Reset();
}

}  // namespace cs
