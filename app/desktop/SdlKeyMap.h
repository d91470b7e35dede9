// SdlKeyMap: SDL key codes to the game's Key enumeration.
//
// Keys are mapped by the symbol they type (the key code), not by their place on the keyboard:
// the game names its keys by letter (C cycles the colour check, Q reloads). Both Enter keys map
// to Key::Enter. Keys the game has no name for map to Key::None and are dropped.
#pragma once
#include <SDL.h>

#include "platform/input/Input.h"

namespace cs {

Key KeyFromSdl(SDL_Keycode code);

}  // namespace cs
