// SaveFolder: where the game keeps the player's data (the settings store, the event logs) when
// the command line names no other folder.
//
// DefaultSaveFolder() follows the XDG base-directory rules: `$XDG_DATA_HOME/cornershop` when
// XDG_DATA_HOME is set to an absolute path (a relative one is ignored, as the rules ask), else
// `$HOME/.local/share/cornershop`; without HOME, the home folder of the user's account entry.
// It only computes the path; the folder is created by whoever writes into it.
#pragma once
#include <filesystem>

namespace cs {

std::filesystem::path DefaultSaveFolder();

}  // namespace cs
