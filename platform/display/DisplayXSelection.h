// DisplayXSelection: the SDL2 screen's own connection to the X server (the one the clipboard's other
// types go through), for the parts of the display that read another program's selection.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// Null off the desktop or when the X server cannot be reached; opened at the first use.
Display* DisplayXConnection();
// Asks the selection's owner for the target and waits for its answer a bounded time (on the
// connection, not the CPU), taking increments when the owner sends them so; the data and its type.
bool DisplayXConvert(Atom selection, Atom target, Time time, std::vector<uint8_t>* data, Atom* type);
