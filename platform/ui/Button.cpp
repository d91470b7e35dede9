#include "platform/ui/Button.h"

namespace cs {

void Button::Click() {
  onClick.Invoke();
  _clicked.Fire();
}

}  // namespace cs
