// UIParticleEffectManager: a pool of floating number popups ("+25" over a sale), each a
// world-space canvas with a text: a header text followed by a value.
//
// At creation it makes `pool` copies of `uiPrefab` (a template, see TemplateRegistry) as children
// of its node, records each copy's canvas and the first text inside it, hides every canvas and
// empties every text. Nothing is created afterwards: Play takes the next popup in turn, wrapping
// around the pool (with the default 30, the 31st Play reuses the popup of the first).
//   Play(pos, value, header)   the next popup drops from 3 m above `pos` to `pos` while growing
//                              from half to full size, both over `lifeTime` seconds with the
//                              out-bounce curve, showing header + value. It stays shown until
//                              HideAll or until the pool wraps around to it.
//   Combo(pos, value, header)  while the popup used last is still shown, adds `value` to the
//                              running total and counts its number up to it (linear, over half
//                              `lifeTime`) behind `header`, without moving it; otherwise Play.
//   HideAll()                  hides every popup.
// A popup reused while its tweens still run has them killed first. Texts are written into their
// own buffers; a tween step allocates nothing once the text has held a number of that length.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace cs {

class Canvas;
class Text;

class UIParticleEffectManager : public Component {
 public:
  struct UIData {
    UIData(Canvas* canvas, Text* text) : _canvas(canvas), _text(text) {}
    Canvas* _canvas;
    Text* _text;
  };

  // ---- editor-set ----
  /// One popup: a canvas with a text inside (a built, unspawned template tree).
  Canvas* uiPrefab = nullptr;
  int pool = 30;
  float lifeTime = 0.3f;

  // ---- runtime ----
  std::vector<UIData> uis;
  int currentNum = 0;
  int currentComboValue = 0;
  int viewValue = 0;

  void Play(const glm::vec3& pos, int value, std::string_view headerText);
  void Combo(const glm::vec3& pos, int value, std::string_view headerText);
  void HideAll();

  void Awake() override;

 private:
  struct Running {
    std::string header;
    Tween count;
  };
  std::vector<Running> _running;  // per popup: the header its count writes, the count tween
};

}  // namespace cs
