// DriverLeaks: keeps the leak checker of sanitizer builds from blaming the GL and desktop
// libraries' own process-long allocations on the tests.
//
// The GL drivers keep caches in their globals for the life of the process; when SDL unloads them
// at shutdown those blocks lose their last reference and show as leaks of unknown modules.
// KeepLibrariesLoaded() pins every shared library loaded so far (call it once a window is open).
// With an X display around, libdbus keeps one buffer SDL never frees; DriverLeaks.cpp suppresses
// that one by name. Tests open and close many windows; the game opens one and exits.
#pragma once

namespace cs::test {

void KeepLibrariesLoaded();

}  // namespace cs::test
