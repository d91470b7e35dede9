/*
 * Turns world state into pointer events, one small step for each call of the feeder. Plan picks a
 * goal and StartWalk lays out waypoints; StepWalk drags along them and, on arrival, uses _then to
 * choose the next task and its deadline. The station and menu steps read their target afresh on
 * each call and then tap, hold or back out, ending in None or Wait so that Plan runs again. They
 * share one pointer, so a drag must be released before a tap or hold starts, and _cooldown spaces
 * the steps out.
 */
#include "app/PlayerBot.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/Player.h"
#include "characters/Worker.h"
#include "content/ShopLayout.h"
#include "core/UIView.h"
#include "goods/Item.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "goods/StockBox.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "stations/RegisterQueue.h"
#include "stations/Unpacking.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/JobBoard.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"

namespace cs {

namespace {

// Walk drags press here, and StepWalk measures the pointer's offset from this point, so press and
// offset must use the same value.
constexpr glm::vec2 kAnchor{640.0f, 360.0f};
constexpr float kDoorX = 0.0f;
constexpr float kWallZ = -2.0f;
/// The aisle column in the shop: clear of the shelves (west) and the registers (east).
constexpr float kShopColumnX = 1.0f;
// Counted from the last real progress on a leg, not from the start of the walk, so a long walk is
// not cut short.
constexpr float kGiveUpSeconds = 4.0f;
/// How near a place's standing point the arrow's target must be to be taken for that place (m).
constexpr float kPlaceRadius = 1.0f;
/// Seconds the job board takes to open the menu once the player stands on it (its invite second,
/// and a little).
constexpr double kBoardInvite = 1.3;

// Ground distance: height is ignored, so a target at y 0 can be reached whatever the height of the
// player's node.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
bool InShop(const glm::vec3& p) { return p.z < kWallZ; }

int Money() {
  const DataStore* store = DataStore::Instance();
  // Without a store or balance this gives 0, so nothing with a price above zero counts as
  // affordable.
  return store != nullptr && store->currentMoney != nullptr ? store->currentMoney->Value() : 0;
}

/// The goods kind of a shelf or stock box from its name's last letter (A, B, C).
int KindOf(const Node& node) {
  const std::string& n = node.Name();
  if (n.empty()) return -1;
  const char c = n.back();
  // A gives 0, B gives 1 and C gives 2, the numbering Plan compares with an item's myID. Other
  // endings give -1, for no kind.
  return c >= 'A' && c <= 'C' ? c - 'A' : -1;
}

bool Shown(const Node* n) { return n != nullptr && n->ActiveInHierarchy(); }

}  // namespace

PlayerBot::PlayerBot(World& world, Input& input) : _input(input) {
  (void)world;
  // The callback keeps a raw pointer to this bot, so the bot must stay alive and in place for as
  // long as Input may call it.
  _input.SetFeeder([this](World& w) { Feed(w); });
}

// Needs _player to be set; Feed returns before any step or plan when there is none.
glm::vec3 PlayerBot::PlayerAt() const { return _player->GetNode().Position(); }

// Queues the press only. Feed sends the release at the same point on its next call, so a tap takes
// two calls and callers must not queue another press in between.
void PlayerBot::Tap(glm::vec2 at) {
  _input.QueuePointerDown(at);
  _tapAt = at;
  _releaseNext = true;
}

void PlayerBot::TapNode(const Node& uiNode) {
  // Aims at the centre of the element's canvas rectangle; a node without a RectTransform gets no
  // tap.
  if (const RectTransform* r = uiNode.GetComponent<RectTransform>()) Tap(r->CanvasRect().Center());
}

void PlayerBot::Release() {
  // The check keeps a lone pointer-up from being queued when nothing is held.
  if (_pressed) _input.QueuePointerUp(kAnchor);
  _pressed = false;
}

// True means the tap was queued and the caller may move on. On false the station steps keep their
// task and try again on a later call.
bool PlayerBot::BackButton(World& world) {
  const UIView* view = world.FindComponent<UIView>();
  if (view == nullptr || view->backButton == nullptr || !view->backButton->GetNode().ActiveInHierarchy()) return false;
  TapNode(view->backButton->GetNode());
  return true;
}

void PlayerBot::Feed(World& world) {
  // The pending release comes before everything else and uses up the call, so no step can press
  // again while the tap is still down.
  if (_releaseNext) {
    _input.QueuePointerUp(_tapAt);
    _releaseNext = false;
    return;
  }
  // A missing or inactive player is looked up again and the task dropped, since its path and
  // station belonged to the former player.
  if (_player == nullptr || !_player->GetNode().ActiveInHierarchy()) {
    _player = world.FindComponent<Player>();
    _task = Task::None;
    if (_player == nullptr) return;
  }
  const double now = world.Time();
  switch (_task) {
    case Task::Walk: StepWalk(world); return;
    case Task::Unpack: StepUnpack(world); return;
    case Task::Serve: StepServe(world); return;
    case Task::Menu: StepMenu(world); return;
    // Standing needs no input. It ends at the deadline set on arrival, or earlier once the purpose
    // of the stop is met.
    case Task::Stand: {
      bool done = now >= _until;
      // The zone's node turning inactive ends the wait before its 30 seconds are up.
      if (_zone != nullptr && !_zone->ActiveInHierarchy()) done = true;
      // Filling up ends when the carried box is full. With an unknown kind (-1) only the deadline
      // ends it.
      if (_standKind >= 0 && _then == Then::StandStock && _player->IsBoxMax()) done = true;
      // At a shelf the stop is over once nothing is left to put down.
      if (_then == Then::StandShelf && (_player->myBox == nullptr || _player->myBox->MyItemCount() == 0)) done = true;
      if (done) {
        _task = Task::None;
        _zone = nullptr;
        _nextThink = now + 0.1;
      }
      return;
    }
    case Task::Wait:
    case Task::None:
      if (now >= _nextThink) Plan(world);
      return;
  }
}

// Builds the route from straight legs through the door and the shop's column, with no path search.
// Walking from outside at (4, 1) to a shelf point at (-3, -8), in x and z, gives (0, -0.6), (0,
// -3.2), (1, -8), (-3, -8) and then the target itself.
void PlayerBot::StartWalk(World& world, glm::vec3 target, Then then, float tolerance) {
  const glm::vec3 at = PlayerAt();
  _path.clear();
  const bool fromShop = InShop(at), toShop = InShop(target);
  if (!fromShop) {
    const Unpacking* station = world.FindComponent<Unpacking>();
    const bool nearStation = station != nullptr && Flat(at, station->GetNode().Position()) < 2.5f;
    // Near the unpacking station the first leg goes 2 m straight towards -z, to get clear of it
    // before turning. Arrivals at the station use the same side.
    if (nearStation) _path.push_back({at.x, 0, at.z - 2.0f});
  }
  if (fromShop != toShop) {
    if (fromShop) {
      // Reaches the column at z -3.5 or deeper before turning to the door: from z -2.5 the leg
      // goes to -3.5, from -6 it stays at -6.
      _path.push_back({kShopColumnX, 0, std::min(at.z, -3.5f)});
      _path.push_back({kDoorX, 0, -3.2f});
      _path.push_back({kDoorX, 0, -0.6f});
    } else {
      _path.push_back({kDoorX, 0, -0.6f});
      _path.push_back({kDoorX, 0, -3.2f});
    }
  } else if (fromShop) {
    // Within the shop, step over to the column at the present depth first, so that the change of
    // aisle happens in the column.
    _path.push_back({kShopColumnX, 0, at.z});
  }
  if (toShop) {
    // Along the column to the target's aisle, then across. East of the column (registers) the
    // aisle south of the target is taken, then north into it.
    const bool east = target.x > 3.0f;
    // For a target at (4, -5) the aisle is z -6.6, so the legs run (1, -6.6), (4, -6.6), (4, -5).
    const float aisleZ = east ? target.z - 1.6f : target.z;
    _path.push_back({kShopColumnX, 0, aisleZ});
    _path.push_back({target.x, 0, aisleZ});
  } else {
    const Unpacking* station = world.FindComponent<Unpacking>();
    if (station != nullptr && Flat(target, station->GetNode().Position()) < 1.0f) _path.push_back({target.x, 0, target.z - 2.0f});
  }
  _path.push_back(target);
  _leg = 0;
  _then = then;
  _tolerance = tolerance;
  _task = Task::Walk;
  // The press stays down for the whole walk; StepWalk only moves it, and Release ends it on
  // arrival or on giving up.
  _input.QueuePointerDown(kAnchor);
  _pressed = true;
  _lastProgress = world.Time();
  // Larger than any real distance, so the first measurement of a leg counts as progress.
  _bestLeft = 1e9f;
}

void PlayerBot::StepWalk(World& world) {
  const glm::vec3 at = PlayerAt();
  // Skips all waypoints already in reach in one call. Corners may be cut at 0.6 m, but the last
  // point needs the walk's own tolerance, since the stop depends on standing there.
  while (_leg < _path.size()) {
    const bool last = _leg + 1 == _path.size();
    if (Flat(at, _path[_leg]) < (last ? _tolerance : 0.6f)) {
      ++_leg;
      // Distances to different waypoints cannot be compared, so each leg starts its progress
      // record anew.
      _bestLeft = 1e9f;
      _lastProgress = world.Time();
      continue;
    }
    break;
  }
  if (_leg >= _path.size()) {
    // Let go first: the tasks below tap or hold, and StepUnpack would take a still pressed pointer
    // for its hold on the gauge.
    Release();
    const double now = world.Time();
    switch (_then) {
      case Then::StandZone: _task = Task::Stand; _until = now + 30.0; break;
      case Then::StandStock: _task = Task::Stand; _until = now + 6.0; break;
      case Then::StandShelf: _task = Task::Stand; _until = now + 6.0; break;
      case Then::Collect: _task = Task::Stand; _until = now + 2.5; break;
      // StepUnpack and StepServe drop the task if the player is not the station's worker, so the
      // first look is put off by 1.3 seconds to let the station take the player on.
      case Then::Unpack: _task = Task::Unpack; _until = now + 60.0; _cooldown = now + 1.3; break;
      case Then::Serve: _task = Task::Serve; _until = now + 40.0; _cooldown = now + 1.3; break;
      case Then::Menu: _task = Task::Menu; _menuStep = 0; _cooldown = now; break;
      // By the end of this wait the board may have opened the menu, in which case StepMenu skips
      // the tap that opens it.
      case Then::Board: _task = Task::Menu; _menuStep = 0; _cooldown = now + kBoardInvite; break;
      case Then::Nothing: _task = Task::None; break;
    }
    return;
  }
  const glm::vec3 target = _path[_leg];
  const float left = Flat(at, target);
  // Only a gain of more than 5 cm on the best distance counts. With a best of 2.00 m, 1.96 does
  // not count but 1.94 does; slow gains add up because the best stays put until then.
  if (left < _bestLeft - 0.05f) {
    _bestLeft = left;
    _lastProgress = world.Time();
  } else if (world.Time() - _lastProgress > kGiveUpSeconds) {
    // No progress: let go, and plan again from here.
    Release();
    _task = Task::Wait;
    _nextThink = world.Time() + 0.5;
    return;
  }
  const Camera* camera = Camera::Main(world);
  if (camera == nullptr) return;
  const Node& eye = camera->GetNode();
  glm::vec3 right = eye.Right(), ahead = eye.Forward();
  // Drop the tilt of the camera and restore unit length, so that a drag has the same strength in
  // each ground direction.
  right.y = ahead.y = 0;
  right = glm::normalize(right);
  ahead = glm::normalize(ahead);
  // The loop above has passed any point within tolerance, so the two positions differ and there is
  // a direction to normalize.
  const glm::vec3 d = glm::normalize(glm::vec3(target.x - at.x, 0, target.z - at.z));
  // The drag is longest at 1.5 m and shortens near the waypoint. On a screen 1920 wide a metre is
  // 320 pixels, so with 3 m left straight to the camera's right the pointer goes to (640 + 480,
  // 360).
  const float metres = glm::clamp(left, 0.1f, 1.5f);
  const float pixelsPerMetre = static_cast<float>(_input.ScreenSize().x) / 6.0f;
  _input.QueuePointerMove(kAnchor + glm::vec2(glm::dot(d, right), glm::dot(d, ahead)) * metres * pixelsPerMetre);
}

void PlayerBot::StepUnpack(World& world) {
  const double now = world.Time();
  Unpacking* station = world.FindComponent<Unpacking>();
  if (station == nullptr || now < _cooldown) return;
  // While the gauge is held, wait for the timer to pass 0.75 and let go there. The cooldown then
  // delays the next decision by a second.
  if (_pressed) {
    if (_player->EventTimer() > 0.75f) {
      _input.QueuePointerUp({1000, 250});
      _pressed = false;
      _cooldown = now + 1.0;
    }
    return;
  }
  if (station->CurrentWorker() != _player) {
    // Not (or no longer) in the game: walk on.
    _task = Task::None;
    return;
  }
  // Starts the hold that the branch above ends on a later call.
  if (station->IsPlayNow()) {
    _input.QueuePointerDown({1000, 250});
    _pressed = true;
    return;
  }
  if (station->CurrentBox() != nullptr) return;  // landing, or opening
  const CameraSystem* cameras = world.GetSystem<CameraSystem>();
  // Box taps are projected through the camera, so wait until it has stopped moving between views.
  if (cameras != nullptr && cameras->IsBlending()) return;
  // Leave for a shopper waiting with nobody at a register, or when no box can be cut (its stock
  // box is full).
  bool leave = now > _until || ShopperUnserved(world);
  // When leaving, the loop is skipped and control falls through to the back button, as it does
  // when no queue offers a box that fits its stock.
  for (int k = 0; k < 3 && !leave; ++k) {
    const ItemBox* queue = station->SelfBox(k);
    const StockBox* stock = station->Stock(k);
    if (queue == nullptr || queue->MyItemCount() == 0 || stock == nullptr || stock->IsMax()) continue;
    const Item* box = queue->MyItems().back();
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) return;
    // Aims slightly above the box's origin.
    Tap(glm::vec2(camera->WorldToScreenPoint(box->GetNode().Position() + glm::vec3(0, 0.2f, 0))));
    _cooldown = now + 1.0;
    return;
  }
  if (BackButton(world)) {
    _task = Task::Wait;
    _nextThink = now + 0.7;
  }
}

// Any worker at an active register counts as serving, not just the player. Without a queue or
// customers nobody is unserved.
bool PlayerBot::ShopperUnserved(World& world) const {
  const RegisterManager* manager = world.FindComponent<RegisterManager>();
  if (manager == nullptr || manager->registerQueue == nullptr || manager->registerQueue->Customers().empty()) return false;
  for (const Register* r : manager->registers) {
    if (r != nullptr && r->GetNode().ActiveInHierarchy() && r->CurrentWorker() != nullptr) return false;
  }
  return true;
}

void PlayerBot::StepServe(World& world) {
  const double now = world.Time();
  if (now < _cooldown) return;
  const RegisterManager* manager = world.FindComponent<RegisterManager>();
  Register* mine = nullptr;
  if (manager != nullptr) {
    // The register is found by its worker each time, so losing the post ends the task at the next
    // look.
    for (Register* r : manager->registers) {
      if (r != nullptr && r->CurrentWorker() == _player) mine = r;
    }
  }
  if (mine == nullptr) {
    _task = Task::None;
    return;
  }
  if (mine->IsSellStandby()) {
    const int n = mine->SuccessNumber();
    const Camera* camera = Camera::Main(world);
    // The number indexes the buttons directly, so it is checked against both ends before use.
    if (camera != nullptr && n >= 0 && n < static_cast<int>(mine->buttons.size())) {
      Tap(glm::vec2(camera->WorldToScreenPoint(mine->buttons[static_cast<std::size_t>(n)]->GetNode().Position())));
      _cooldown = now + 0.6;
      // Each answer moves the deadline to 20 seconds from now, so a long line is served on while
      // answers keep coming.
      _until = now + 20.0;
    }
    return;
  }
  const bool lineEmpty = manager->registerQueue == nullptr || manager->registerQueue->Customers().empty();
  // An empty line is not enough to leave: a sale still in play is finished first, unless the
  // deadline has passed.
  if ((lineEmpty && !mine->IsPlaying()) || now > _until) {
    if (BackButton(world)) {
      _task = Task::Wait;
      _nextThink = now + 0.7;
    }
  }
}

// One purchase for each task, as taps 0.3 seconds apart: open the menu, choose the tab, press the
// offer, close. _menuStep holds the place in that order.
void PlayerBot::StepMenu(World& world) {
  const double now = world.Time();
  if (now < _cooldown) return;
  UpgradeMenu* menu = world.FindComponent<UpgradeMenu>();
  if (menu == nullptr) {
    _task = Task::None;
    return;
  }
  if (_menuStep == 0) {
    if (!menu->IsOpen() && menu->enableButton != nullptr && Shown(&menu->enableButton->GetNode())) TapNode(menu->enableButton->GetNode());
    _menuStep = 1;
    _cooldown = now + 0.3;
    return;
  }
  // The cheapest enabled offer on either page.
  LevelUpButton* best = nullptr;
  // The search is repeated at each step, so a change of money or price between taps is noticed.
  // With no offer left the code goes straight on to closing.
  bool bestWorker = false;
  int bestPrice = INT_MAX;
  const int money = Money();
  for (int page = 0; page < 2; ++page) {
    for (LevelUpButton* b : page == 0 ? menu->levelUpButtonsWorker : menu->levelUpButtonsMarket) {
      if (b == nullptr || b->Level() == nullptr) continue;
      const auto v = b->GetViewProperties(b->Level()->Value(), money);
      if (!v.isEnable || v.isLevelMax || v.price > money) continue;
      // A strict comparison, so on equal prices the earlier button wins, and the worker page
      // before the market page.
      if (v.price < bestPrice) {
        bestPrice = v.price;
        best = b;
        bestWorker = page == 0;
      }
    }
  }
  if (_menuStep == 1 && best != nullptr) {
    Button* tab = bestWorker ? menu->workerTab : menu->marketTab;
    if (tab != nullptr && Shown(&tab->GetNode())) TapNode(tab->GetNode());
    _menuStep = 2;
    _cooldown = now + 0.3;
    return;
  }
  if (_menuStep == 2 && best != nullptr) {
    Button* face = Shown(&best->view.emptyButton->GetNode()) ? best->view.emptyButton : best->view.normalButton;
    // An offer whose face is hidden, for instance on the other page, gets no tap; the step still
    // advances so the menu is closed.
    if (face != nullptr && Shown(&face->GetNode())) TapNode(face->GetNode());
    _menuStep = 3;
    _cooldown = now + 0.3;
    return;
  }
  // Reached after the purchase tap, or sooner if nothing is affordable.
  if (menu->IsOpen() && menu->disableButton != nullptr) TapNode(menu->disableButton->GetNode());
  _task = Task::Wait;
  _nextThink = now + 0.4;
}

bool PlayerBot::FollowArrow(World& world) {
  const ArrowPresenter* presenter = world.FindComponent<ArrowPresenter>();
  const Arrow* arrow = presenter != nullptr ? presenter->arrow : nullptr;
  const Node* target = arrow != nullptr && arrow->GetNode().ActiveInHierarchy() ? arrow->Target() : nullptr;
  if (target == nullptr) {
    // Forgetting the target lets the same place be followed again when the arrow returns.
    _arrowTarget = nullptr;
    return false;
  }
  const glm::vec3 at = target->Position();
  // Still at the place the arrow led to last time, with the arrow still there: what the step
  // waits for did not come of what was done there. The other rules decide until the bot has left.
  if (target == _arrowTarget && Flat(PlayerAt(), at) < kPlaceRadius) return false;
  _arrowTarget = target;

  // What the place is for, from what stands there.
  Then then = Then::Nothing;
  if (const Unpacking* station = world.FindComponent<Unpacking>(); station != nullptr &&
      Flat(station->GetNode().Position(), at) < kPlaceRadius) {
    then = Then::Unpack;
  }
  // The first kind of place to match wins: once then is set, the later checks leave it alone.
  if (const RegisterManager* manager = world.FindComponent<RegisterManager>(); manager != nullptr && then == Then::Nothing) {
    for (const Register* r : manager->registers) {
      if (r != nullptr && r->GetNode().ActiveInHierarchy() &&
          Flat(r->GetNode().Position() + ShopLayout::Front::kStandOffset, at) < kPlaceRadius) {
        then = Then::Serve;
      }
    }
  }
  for (const StockBox* s : _stocks) {
    // The stand offset of the first stock box is applied to each box, as in rule 5 of Plan, so
    // both lead to the same point.
    const glm::vec3 stand = s->GetNode().Position() + glm::vec3(ShopLayout::Stock::kStandA.x - ShopLayout::Stock::kPositions[0].x, 0, 0);
    if (then == Then::Nothing && s->GetNode().ActiveInHierarchy() && Flat(stand, at) < kPlaceRadius) {
      then = Then::StandStock;
      // Lets the stop at the stock box end as soon as the carried box is full.
      _standKind = KindOf(s->GetNode());
    }
  }
  for (const ItemShelves* s : _shelves) {
    const glm::vec3 p = s->GetNode().Position();
    if (then == Then::Nothing && s->GetNode().ActiveInHierarchy() && Flat({p.x, 0, p.z - 1.2f}, at) < kPlaceRadius) {
      then = Then::StandShelf;
    }
  }
  if (const JobBoard* board = world.FindComponent<JobBoard>(); board != nullptr && then == Then::Nothing &&
      Flat(board->GetNode().Position(), at) < 2.0f * kPlaceRadius) {
    then = Then::Board;
  }
  // A place that matched nothing is still walked to; on arrival the task simply ends.
  StartWalk(world, {at.x, 0, at.z}, then);
  return true;
}

void PlayerBot::Plan(World& world) {
  const double now = world.Time();
  // Defaults for a plan that finds nothing; a rule that applies overrides them and returns.
  _nextThink = now + kThinkInterval;
  _task = Task::Wait;
  _zone = nullptr;
  _standKind = -1;
  if (_player->CurrentMode() != Worker::Mode::Move) {
    // Held by a station the bot did not plan for (walked into it): leave it.
    BackButton(world);
    _nextThink = now + 0.7;
    return;
  }
  std::vector<ItemShelves*>& shelves = _shelves;
  shelves.clear();
  world.FindComponents(shelves);
  std::vector<StockBox*>& stocks = _stocks;
  stocks.clear();
  world.FindComponents(stocks);
  // Must come after both lists are refilled, since FollowArrow matches places against them.
  if (FollowArrow(world)) return;
  const int money = Money();
  // The most room on one active shelf, not the sum: shelves holding 10 and 5 of 12 give 7.
  const auto roomFor = [&](int kind) {
    int room = 0;
    for (const ItemShelves* s : shelves) {
      if (KindOf(s->GetNode()) == kind && s->GetNode().ActiveInHierarchy()) room = std::max(room, s->maxItemCount.Value() - s->MyItemCount());
    }
    return room;
  };

  // 1. Carrying goods: the shelf of their kind with the most room.
  if (_player->myBox != nullptr && _player->myBox->MyItemCount() > 0) {
    // The first item stands for the whole load.
    const int kind = _player->myBox->MyItems().front()->myID;
    const ItemShelves* best = nullptr;
    int bestRoom = 0;
    for (const ItemShelves* s : shelves) {
      if (KindOf(s->GetNode()) != kind || !s->GetNode().ActiveInHierarchy()) continue;
      const int room = s->maxItemCount.Value() - s->MyItemCount();
      // Starting from 0 keeps full shelves out. If none has room, the later rules run with the
      // goods still in hand.
      if (room > bestRoom) {
        bestRoom = room;
        best = s;
      }
    }
    if (best != nullptr) {
      const glm::vec3 p = best->GetNode().Position();
      StartWalk(world, {p.x, 0, p.z - 1.2f}, Then::StandShelf);
      return;
    }
  }

  // 2. A shopper waiting and nobody at a register.
  const RegisterManager* manager = world.FindComponent<RegisterManager>();
  if (manager != nullptr && manager->registerQueue != nullptr && !manager->registerQueue->Customers().empty()) {
    bool staffed = false;
    Register* open = nullptr;
    for (Register* r : manager->registers) {
      if (r == nullptr || !r->GetNode().ActiveInHierarchy()) continue;
      if (r->CurrentWorker() != nullptr) staffed = true;
      else if (open == nullptr) open = r;
    }
    if (!staffed && open != nullptr) {
      StartWalk(world, open->GetNode().Position() + ShopLayout::Front::kStandOffset, Then::Serve);
      return;
    }
  }

  // 3. The cheapest affordable thing: a zone or a menu offer.
  std::vector<AdditiveObject*>& zones = _zones;
  zones.clear();
  world.FindComponents(zones);
  const AdditiveObject* zone = nullptr;
  int zonePrice = INT_MAX;
  for (const AdditiveObject* z : zones) {
    if (!z->GetNode().ActiveInHierarchy() || z->IsBought() || z->needMoney == nullptr) continue;
    const int price = z->needMoney->Value();
    if (price <= money && price < zonePrice) {
      zonePrice = price;
      zone = z;
    }
  }
  int menuPrice = INT_MAX;
  // Uses the same test as StepMenu, so an offer counted here can be found again there.
  if (const UpgradeMenu* menu = world.FindComponent<UpgradeMenu>()) {
    if (menu->enableButton != nullptr && Shown(&menu->enableButton->GetNode())) {
      for (int page = 0; page < 2; ++page) {
        for (LevelUpButton* b : page == 0 ? menu->levelUpButtonsWorker : menu->levelUpButtonsMarket) {
          if (b == nullptr || b->Level() == nullptr) continue;
          const auto v = b->GetViewProperties(b->Level()->Value(), money);
          if (v.isEnable && !v.isLevelMax && v.price <= money) menuPrice = std::min(menuPrice, v.price);
        }
      }
    }
  }
  // On equal prices the zone wins: zone 50 and offer 50 means the zone, offer 40 means the menu.
  if (zone != nullptr && zonePrice <= menuPrice) {
    _zone = &zone->GetNode();
    StartWalk(world, zone->GetNode().Position(), Then::StandZone);
    return;
  }
  // No walk is needed, as the menu opens from its on-screen button.
  if (menuPrice != INT_MAX) {
    _task = Task::Menu;
    _menuStep = 0;
    _cooldown = now;
    return;
  }

  // 4. Money in a pile.
  if (manager != nullptr) {
    const MoneyPool* richest = nullptr;
    for (const Register* r : manager->registers) {
      const MoneyPool* pile = r != nullptr ? r->myMoneyPool : nullptr;
      if (pile == nullptr || !pile->GetNode().ActiveInHierarchy() || pile->MoneyValue() <= 0) continue;
      if (richest == nullptr || pile->MoneyValue() > richest->MoneyValue()) richest = pile;
    }
    if (richest != nullptr) {
      StartWalk(world, richest->GetNode().Position(), Then::Collect);
      return;
    }
  }

  // 5. Goods in a stock box whose shelf has room.
  for (const StockBox* s : stocks) {
    if (!s->GetNode().ActiveInHierarchy() || s->MyItemCount() == 0) continue;
    const int kind = KindOf(s->GetNode());
    // Takes the first box that qualifies. Goods without shelf room are left, since the player
    // would be stuck carrying them.
    if (kind < 0 || roomFor(kind) == 0) continue;
    _standKind = kind;
    StartWalk(world, s->GetNode().Position() + glm::vec3(ShopLayout::Stock::kStandA.x - ShopLayout::Stock::kPositions[0].x, 0, 0),
              Then::StandStock);
    return;
  }

  // 6. Boxes at the unpacking station.
  if (const Unpacking* station = world.FindComponent<Unpacking>()) {
    bool cuttable = false;
    for (int k = 0; k < 3; ++k) {
      const ItemBox* queue = station->SelfBox(k);
      const StockBox* stock = station->Stock(k);
      cuttable = cuttable || (queue != nullptr && queue->MyItemCount() > 0 && stock != nullptr && !stock->IsMax());
    }
    // Cuttable means at least one waiting box whose stock is not full, as StepUnpack asks, so the
    // bot does not walk there just to turn back.
    if (cuttable && station->CurrentWorker() == nullptr) {
      StartWalk(world, station->GetNode().Position(), Then::Unpack);
      return;
    }
  }
  _nextThink = now + 1.0;
}

}  // namespace cs
