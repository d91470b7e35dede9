// HeadlessRunner: runs the shop without a window for a number of game seconds and writes a JSON
// snapshot of it. Used by tests, bots, benchmarks and by the play command on a machine without a
// display. The snapshot's format is documented in docs/headless.md.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/CommandLine.h"
#include "platform/input/InputScript.h"

namespace cs {

class GameProcess;
class World;

/// Runs the shop as the options say: starts the process (save folder, SDKs), plays, shuts down.
/// Returns the process exit status.
int RunHeadless(const CommandLineOptions& options);
/// Plays the shop in a process already started; returns the exit status.
int RunHeadless(const CommandLineOptions& options, GameProcess& process, std::optional<InputScript> script);
/// The snapshot: time, every saved value by key, every container's count and capacity, where each
/// goods kind is, the player, the unpacking station and the truck.
nlohmann::json DumpState(const World& world);
/// A few lines for a person: game time, where the goods are, the player and the truck.
std::string SummaryText(const nlohmann::json& state);

}  // namespace cs
