/*
 * Tells the publisher SDK to hide its debugger when the component starts.
 */
#include "analytics/VelaDebuggerForceDisabler.h"

#include "platform/sdk/Sdks.h"

namespace cs {

void VelaDebuggerForceDisabler::Start() { Sdks::Current().publisher->HideDebugger(); }

}  // namespace cs
