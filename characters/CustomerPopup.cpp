/*
 * Fills and toggles the goods bubble, checking each widget pointer separately so a partly wired
 * popup still updates the rest.
 */
#include "characters/CustomerPopup.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cs {

void CustomerPopup::SetView(bool flag) { GetNode().SetActive(flag); }

void CustomerPopup::SetUI(int itemID, int maxItem, int haveItem) {
  if (image != nullptr) {
    // Test the sign before the cast: -1 as size_t would be a huge index.
    const bool known = itemID >= 0 && static_cast<std::size_t>(itemID) < itemImages.size();
    image->sprite = known ? itemImages[static_cast<std::size_t>(itemID)] : nullptr;
  }
  if (maxCount != nullptr) maxCount->SetNumber(maxItem);
  if (haveCount != nullptr) haveCount->SetNumber(haveItem);
}

}  // namespace cs
