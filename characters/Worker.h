// Worker: the Human that works in the shop — the player's character and every hired staff member.
//
// Levels. `LevelWork` and `LevelSpeed` are saved level values (scene references). The working and
// walking speeds follow from them through the tuning table each time they are asked for (never
// cached). A work level below 0 means "not hired": the worker's node is inactive, and raising the
// level to 0 shows it at once. Every change of the speed level sets the agent's maximum speed to
// WalkSpeed at once. A worker whose scene sets no level value reads level 0 for it (and counts as
// hired).
//
// Event timer. One progress value in [0, 1] per worker, filled by the stations the worker serves
// at their own pace (fractions per second) and reset by them when a unit of work is done. Every
// write is clamped into [0, 1]; a NaN write is ignored (it would otherwise never compare complete
// and notify on every write). Complete at 1.0, near-complete at 0.7. The gauge above the head
// (`gaugeUIManager`) follows the timer from Init on, shown or not.
//
// Station games. A station that takes the player sets CurrentGame and calls GameStart (the carried
// box is hidden, OnGameStart runs); the in-game back button calls GameEnd (the box shows again,
// OnGameEnd runs, the worker goes back to Mode::Move and the station releases it). CurrentGame is
// a weak reference: it stays set after the game (until the next station game overwrites it) and
// reads empty once that station is gone.
//
// Set-up: the worker's own set-up runs in OnAwakeHuman (final); the subclass registers its modes
// (AddEvent) and enters its first one in OnAwakeWorker, which runs after it.
#pragma once
#include <concepts>
#include <functional>
#include <span>
#include <utility>

#include "characters/Human.h"
#include "core/StationGamePlayer.h"
#include "goods/ContainerWorker.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/scene/Object.h"
#include "progression/LevelDesigner.h"

namespace cs {

class Collider;
class LevelValue;
class PlayerStand;
class PlayerUIManager;

class Worker : public Human, public StationGamePlayer, public ContainerWorker {
 public:
  /// ContainerWorker::FromCollider as a Worker (the worker's `col` is its own collider).
  static Worker* FromCollider(const Collider& other);

  /// The worker's role.
  enum class Type : int {
    Front = 0,   ///< works a register
    Back = 1,    ///< unpacks and fills shelves
    Player = 2,  ///< the player's character
    Null = 3,    ///< no role
  };

  /// The worker's modes: the state ids of its machine and the animator's mode number.
  enum class Mode : int {
    Idle = 0,                  ///< staff: back to the standby position, wait
    Search = 1,                ///< staff: decide the next job
    Shelves = 2,               ///< staff: carry goods to a shelf
    Move = 3,                  ///< the player's touch-steered walking
    Unpacking = 4,             ///< staff: walk to the unpacking station and work there
    UnpackingDurationEnd = 5,  ///< staff: unpacking is over, wait, then search again
    Register = 6,              ///< front staff: take a free register
    PlayUnpacking = 100,       ///< operating the unpacking station
    PlayRegister = 101,        ///< operating a register
  };

  using Callback = std::function<void()>;

  /// The mode's name ("None" for an id that is no mode), as the state dump shows it.
  static const char* ModeName(Mode mode);
  /// The role's name.
  static const char* TypeName(Type type);

  // ---- editor-set (scene values and references) ----
  /// A collider of the worker (what stations and stock areas detect).
  Collider* col = nullptr;
  /// The gauge above the worker; may be absent.
  PlayerUIManager* gaugeUIManager = nullptr;
  /// An upgrade kind associated with the worker.
  LevelDesigner::ObjectType myObjectType = LevelDesigner::ObjectType::BackWork1;
  Type myType = Type::Null;
  /// Saved work level; below 0 the worker is not hired.
  LevelValue* LevelWork = nullptr;
  /// Saved walking-speed level.
  LevelValue* LevelSpeed = nullptr;

  // ---- derived values (read from the tuning table on every call) ----
  float RegisterSpeed() const;
  float UnpackSpeed() const;
  /// The agent's maximum speed for the speed level, m/s.
  float WalkSpeed() const;
  int MaxStackCount() const;
  float GETItemSpeed() const;

  // ---- event timer (ContainerWorker) ----
  float EventTimer() const override { return _reactiveEventTimer.Value(); }
  void SetEventTimer(float value) override;
  void SumEventTimer(float value) override;

  // ---- carried box (ContainerWorker, forwarded to Human) ----
  ItemBox* CarriedBox() const override { return myBox; }
  bool IsBoxMax() const override { return Human::IsBoxMax(); }
  int MyItemCount() const override { return Human::MyItemCount(); }
  Item* ItemPop(int id) override { return Human::ItemPop(id); }
  void StackItem(Item* item, std::function<void()> action, float seconds) override {
    Human::StackItem(item, std::move(action), seconds);
  }
  const Collider* OwnCollider() const override { return col; }
  detail::LifeToken* Token() const override { return Component::Token(); }

  // ---- modes ----
  using Human::ChangeMode;
  void ChangeMode(Mode mode) { Human::ChangeMode(static_cast<int>(mode)); }
  /// The current mode (any id the machine holds, registered or not, cast to Mode).
  Mode CurrentMode() const { return static_cast<Mode>(CurrentModeId()); }
  /// Adds callbacks to `mode` on the worker's state machine; empty callbacks are skipped.
  void AddEvent(Mode mode, Callback enter, Callback stay, Callback exit);

  // ---- gauge ----
  /// Forwards to the gauge (nothing without one).
  void SetGaugeActive(bool flag, int iconNumber) override;

  // ---- station games ----
  /// The station whose game the worker plays (or last played); nullptr once that station is gone.
  PlayerStand* CurrentGame() const { return _currentGame.Get(); }
  /// Set by the station when its game starts. A template only so that this header need not know
  /// the station class; the station's `GameEnd(Worker*)` is what GameEnd calls back.
  template <class Stand>
    requires std::derived_from<Stand, PlayerStand>
  void SetCurrentGame(Stand* stand) {
    _currentGame = Weak<PlayerStand>(static_cast<PlayerStand*>(stand));
    _currentGameEnd = stand != nullptr ? &ReleaseFrom<Stand> : nullptr;
  }
  void SetCurrentGame(std::nullptr_t) {
    _currentGame.Reset();
    _currentGameEnd = nullptr;
  }
  /// Hides the carried box and raises OnGameStart.
  void GameStart();
  /// Shows the carried box, raises OnGameEnd, goes back to Mode::Move and has CurrentGame (if
  /// any) release the worker. CurrentGame stays set.
  void GameEnd() override;

  /// The goods kind a staff member fetches next: the kind of the shelf the shelves manager picks
  /// for `backYardItems` (the emptiest open shelf of a kind in stock). -1 when no shelf qualifies
  /// or the worker has no shelves manager; callers must handle that.
  int FindMaxNeedItemID(std::span<Item* const> backYardItems) const;

 protected:
  /// The standby position, the hire state and walking speed (applied now and on every level
  /// change, bound to the worker's node) and the gauge following the event timer; then
  /// OnAwakeWorker.
  void OnAwakeHuman() final;
  /// The subclass's set-up (modes, first mode), run once the worker's own set-up is done.
  virtual void OnAwakeWorker() {}
  /// Sets both levels.
  void SetLevels(int work, int speed);

  const glm::vec3& StandbyPosition() const { return _standbyPosition; }
  void SetStandbyPosition(const glm::vec3& p) { _standbyPosition = p; }

 private:
  template <class Stand>
  static void ReleaseFrom(PlayerStand& stand, Worker& worker) {
    static_cast<Stand&>(stand).GameEnd(&worker);
  }

  ObservableValue<float>& ReactiveEventTimer() { return _reactiveEventTimer; }
  void ApplyHireState(int levelWork);
  void ApplyWalkSpeed();
  int WorkLevel() const;
  int SpeedLevel() const;

  ObservableValue<float> _reactiveEventTimer{0.0f};
  glm::vec3 _standbyPosition{0.0f};
  Weak<PlayerUIManager> _gauge;  // the gauge as Init found it; reads empty once it is gone
  Weak<PlayerStand> _currentGame;
  void (*_currentGameEnd)(PlayerStand&, Worker&) = nullptr;
};

}  // namespace cs
