/*
 * Applies visibility, icon and fill to the gauge's scene objects, skipping a reference that is not
 * set.
 */
#include "characters/PlayerUIManager.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRegistry.h"

namespace cs {

void PlayerUIManager::Awake() {
  if (gaugeObject != nullptr) gaugeObject->SetActive(false);
  _isGaugeActive = false;
}

void PlayerUIManager::SetGaugeActive(bool flag, int iconNumber) {
  // Both checks come before the first write, so a refused number leaves the visibility alone too,
  // even when flag is false. With three icons, 3 is refused.
  if (iconNumber >= static_cast<int>(icons.size())) return;
  if (iconNumber < 0 && defaultIcon.empty()) return;
  _isGaugeActive = flag;
  if (gaugeObject != nullptr) gaugeObject->SetActive(flag);
  if (icon != nullptr) icon->SetSprite(iconNumber < 0 ? defaultIcon : icons[static_cast<std::size_t>(iconNumber)]);
}

void PlayerUIManager::UpdateGauge(float value) {
  if (gaugeImage != nullptr) gaugeImage->SetFillAmount(value);
}

}  // namespace cs
