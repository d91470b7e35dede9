/*
 * Returns a string literal, so callers must not free it.
 */
#include "content/ShopVersion.h"

namespace cs {
const char* ShopContentVersion() { return "0.1.0"; }
}  // namespace cs
