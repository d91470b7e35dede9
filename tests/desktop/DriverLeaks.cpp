#include "DriverLeaks.h"

#include <dlfcn.h>
#include <link.h>
#include <cstddef>

// Read by LeakSanitizer when the binary is built with it; an unused function otherwise.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace cs::test {

void KeepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD takes another reference to what is already there; NODELETE makes it stay.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace cs::test
