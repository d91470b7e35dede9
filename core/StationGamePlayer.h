// StationGamePlayer: the station-game hand-shake of the player's worker, as the game root wires it.
//
// The worker class derives from this: it raises OnGameStart when a station takes it into a
// station game and OnGameEnd from GameEnd(), which the in-game back button calls. The root
// appends the UI view's switches and the upgrade menu's button to the two lists.
#pragma once
#include "platform/reactive/CallbackList.h"

namespace cs {

class StationGamePlayer {
 public:
  virtual ~StationGamePlayer() = default;

  /// Raised when a station game starts.
  CallbackList OnGameStart;
  /// Raised when a station game ends.
  CallbackList OnGameEnd;

  /// Ends the current station game.
  virtual void GameEnd() = 0;
};

}  // namespace cs
