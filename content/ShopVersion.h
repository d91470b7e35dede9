// The version of the shop content; shown by the runner's --help and written into state dumps.
#pragma once

namespace cs {
const char* ShopContentVersion();
}
