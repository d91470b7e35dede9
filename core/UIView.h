// UIView: the in-game view's switch between the shop controls and a station game's controls.
//
// Two states: shop (the state at creation) and station game. GameStart() shows every node of
// inGameEnableObjects and hides every node of inGameDisableObjects, in list order; GameEnd()
// does the reverse. Each is ignored in the state it would lead to, so a repeated start or end
// changes nothing. Nodes destroyed since the scene was built are skipped.
//
// Init() (called by the game root) hides the back button's own node and makes every click of
// backButton raise OnBackButton. Only GameStart ever shows nodes again, so the back button's
// node belongs in inGameEnableObjects.
#pragma once
#include <vector>

#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class Button;

class UIView : public Component {
 public:
  // ---- editor-set ----
  /// Shown while a station game runs, hidden otherwise.
  std::vector<Weak<Node>> inGameEnableObjects;
  /// Hidden while a station game runs, shown otherwise.
  std::vector<Weak<Node>> inGameDisableObjects;
  /// The in-game back button.
  Button* backButton = nullptr;

  /// Raised on every click of backButton (after Init).
  CallbackList OnBackButton;

  void Init();
  void GameStart();
  void GameEnd();
  /// True while the view is in its station-game state.
  bool IsInGame() const { return _prevGame; }

 private:
  static void SetAll(const std::vector<Weak<Node>>& nodes, bool active);

  bool _prevGame = false;
};

}  // namespace cs
