// PlayerBot: a greedy player that plays the shop through the input a person uses.
//
// It reads the world (the same state the snapshot shows: the player, the stations, the registers,
// the piles, the zones, the menu) and acts only by queueing pointer events into the Input system:
// drags from the screen's centre to walk, standing still in an area, taps on boxes, a held press on
// the cut gauge, taps on the register's buttons and the menu's buttons. It never calls game code to
// act. It runs as Input's feeder (as the ScriptedInput does), so its events show in the frame it
// queues them, and it decides from the frame's clock only: a run on the same save is the same run.
//
// Policy, re-planned whenever the last task ends (in priority order):
//   - the tutorial's arrow shows: walk to its target (the point the arrow leads to, read from the
//     arrow as the player sees it) and do there what the place is for: cut the boxes at the
//     unpacking station, fill up at a stock box, fill a shelf, serve at a register, or stand on
//     the job board until it opens the menu and buy the cheapest offer. When that is done and the
//     arrow still leads to the same place (the step wants something that is not there yet, such
//     as goods in an empty stock box), the rules below decide until the bot has left the place;
//   - carrying goods: to the shelf of their kind with the most room;
//   - a shopper waiting and nobody at a register: serve at the first open register until the line
//     is empty (tap the number the monitor shows), then the back button;
//   - the cheapest affordable thing: a purchase zone (walk in, stand until bought) or an offer of
//     the upgrade menu (open it, tap the offer, close it);
//   - money in a pile: collect it;
//   - goods in a stock box whose shelf has room: fill up at the stock box;
//   - boxes waiting at the unpacking station: stand on it, tap each box, hold past the mark;
//   - otherwise wait a second.
// A walk that makes no progress for a few seconds is given up and re-planned.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace cs {

class AdditiveObject;
class Input;
class ItemShelves;
class StockBox;
class Node;
class Player;
class World;

class PlayerBot final : public WorldSystem {
 public:
  /// Installs itself as the Input's feeder (replacing any other).
  PlayerBot(World& world, Input& input);

  /// Seconds between two decisions while nothing is in progress.
  static constexpr float kThinkInterval = 0.25f;


 private:
  enum class Task : unsigned char { None, Walk, Stand, Unpack, Serve, Menu, Wait };
  enum class Then : unsigned char { Nothing, StandZone, StandStock, StandShelf, Unpack, Serve, Collect, Menu, Board };

  void Feed(World& world);
  void Plan(World& world);
  /// Follows the tutorial's arrow when it shows; false when it does not, or leads back to where
  /// the bot already stands after acting there.
  bool FollowArrow(World& world);
  void StartWalk(World& world, glm::vec3 target, Then then, float tolerance = 0.3f);
  void StepWalk(World& world);
  void StepUnpack(World& world);
  void StepServe(World& world);
  void StepMenu(World& world);
  void Tap(glm::vec2 at);
  void TapNode(const Node& uiNode);
  void Release();
  bool BackButton(World& world);
  bool ShopperUnserved(World& world) const;
  glm::vec3 PlayerAt() const;

  Input& _input;
  Player* _player = nullptr;
  Task _task = Task::None;
  Then _then = Then::Nothing;
  std::vector<glm::vec3> _path;
  std::size_t _leg = 0;
  float _tolerance = 0.3f;
  bool _pressed = false;           // the pointer is held (a drag or the gauge)
  bool _releaseNext = false;       // a tap's release goes out in the next frame
  glm::vec2 _tapAt{0.0f};
  double _until = 0;               // the current task's deadline (game time)
  double _nextThink = 0;
  double _lastProgress = 0;
  float _bestLeft = 1e9f;
  int _standKind = -1;             // the stock or shelf kind being stood at
  const Node* _zone = nullptr;     // the zone being stood in
  int _menuStep = 0;
  const Node* _arrowTarget = nullptr;  // the arrow target last walked to
  double _cooldown = 0;            // menu/station taps wait for the UI to settle
  // Scratch lists of the planner (they keep their capacity).
  std::vector<ItemShelves*> _shelves;
  std::vector<StockBox*> _stocks;
  std::vector<AdditiveObject*> _zones;
};

}  // namespace cs
