// HeadlessRunner: runs the shop without a window for a number of game seconds and writes a JSON
// snapshot of it. Used by tests, bots and benchmarks.
#pragma once
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

namespace cs {

class World;

/// Runs the shop as the options say; returns the process exit status.
int RunHeadless(const CommandLineOptions& options);
/// The snapshot the runner writes: time, frame count, scene and every node's name, position and activity.
nlohmann::json DumpState(const World& world);

}  // namespace cs
