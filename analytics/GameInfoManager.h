// GameInfoManager: the progression events of the publisher's analytics SDK.
//
// At creation it sends the game-start event, once per process (oneFlag). The level events carry
// the level as the player sees it (the saved zero-based current level + 1), attempt 0 and, except
// for level start, the player's money as the score. Success() also raises the saved current
// level by one, after the event has gone out with the old level.
//
// The numbers come from the scene's DataStore. The level events are for scene controls (no game
// code calls them); calling one in a scene without a DataStore, or before its level values are
// bound, is a scene fault and throws std::logic_error rather than reporting made-up numbers.
// Levels stop at the largest int instead of overflowing.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class DataStore;

class GameInfoManager : public Component {
 public:
  /// Whether the game-start event has been sent in this process.
  static bool oneFlag();

  int Attempt() const { return 0; }
  /// The saved game level, zero-based.
  int CurrentLevel() const;
  /// CurrentLevel() + 1, the level number shown and reported.
  int ViewLevel() const;
  /// The player's money.
  int Money() const;

  void LevelStart();
  void Success();
  void LevelFailed();
  void LevelRestart();

  void Awake() override;

 private:
  static DataStore& Store();
};

}  // namespace cs
