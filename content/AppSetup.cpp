/*
 * Creates one node under the given root, puts the application components on it and returns it, so
 * that the caller can add components of its own.
 */
#include "content/AppSetup.h"

#include "analytics/VelaDebuggerForceDisabler.h"
#include "platform/scene/World.h"
#include "presentation/CameraMasking.h"
#include "presentation/FPSSetting.h"
#include "presentation/StageInitializer.h"

namespace cs {

Node& AppSetup::Build(World& world, Node& root) {
  Node& n = world.NewNode(kNodeName, &root);
  n.AddComponent<FPSSetting>();
  n.AddComponent<CameraMasking>();
  n.AddComponent<StageInitializer>();
  n.AddComponent<VelaDebuggerForceDisabler>();
  return n;
}

}  // namespace cs
