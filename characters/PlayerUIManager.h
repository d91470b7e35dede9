// PlayerUIManager: the gauge above a worker's head — a fill image showing the worker's event
// timer and an icon telling what the worker is doing (a station's default icon, or the goods
// kind being picked up).
//
// The gauge is a world-space UI: `gaugeObject` is the node shown and hidden as a whole,
// `gaugeImage` the fill (0..1) and `icon` the picture. Icons are sprites by name from the
// process's SpriteRegistry: `defaultIcon` (empty = none) for station work and `icons[k]` for goods
// kind k. An icon name the registry does not know clears the icon image (a scene-data mistake that
// shows as a blank square, never a crash).
//
// The gauge is hidden when the component wakes. SetGaugeActive ignores an icon number it has no
// icon for, keeping its last state. The worker feeds UpdateGauge from its event timer, whether the
// gauge is shown or not. All references are scene references living as long as the gauge.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class Image;
class Node;

class PlayerUIManager : public Component {
 public:
  // ---- editor-set ----
  Node* gaugeObject = nullptr;
  Image* gaugeImage = nullptr;
  Image* icon = nullptr;
  /// Sprite name of the icon used without a goods kind; empty for none.
  std::string defaultIcon;
  /// Sprite names, one per goods kind (index = goods kind).
  std::vector<std::string> icons;

  /// Shows (`flag`) or hides the gauge with the icon of goods kind `iconNumber`, or the default
  /// icon when it is negative. Changes nothing when there is no such icon.
  void SetGaugeActive(bool flag, int iconNumber);
  /// Sets the fill of the gauge (clamped to 0..1 by the image).
  void UpdateGauge(float value);

  /// The visibility last set through SetGaugeActive.
  bool IsGaugeActive() const { return _isGaugeActive; }

  void Awake() override;

 private:
  bool _isGaugeActive = false;
};

}  // namespace cs
