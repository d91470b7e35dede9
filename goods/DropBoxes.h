// DropBoxes: an item box that finds its columns by name. At creation every direct child of its
// node whose name contains `autoTarget` ("CardBoard" unless the editor says otherwise) becomes an
// item point, and whatever the editor left below those children is destroyed. It records its
// default local scale at creation like any item.
#pragma once
#include <string>

#include "goods/ItemBox.h"

namespace cs {

class DropBoxes : public ItemBox {
 public:
  // ---- editor-set ----
  /// Case-sensitive part of the names of the children that become item points.
  std::string autoTarget = "CardBoard";

 protected:
  void OnAwakeItem() override;
};

}  // namespace cs
