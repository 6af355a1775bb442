// EventMethodCommands: the program's event method (190 installs it, 705 answers its name): a
// process of its own waits for the program's events and runs the method by name after each click
// or key, with the event in the process variables "Mousex", "Mousey", "Mouseproc", "Mousedown",
// "Keycode" and "Modifiers"; an event the method leaves to pass on goes to the front window's
// process.
#pragma once

#include <cstdint>

// One per program.
struct EventMethodState {
  unsigned char name[32] = {0};  // at most 31 characters
  uint8_t uninstalled = 1;
  int16_t process = 0;  // 0 when none runs
  uint8_t passOn = 0;   // set before each call of the method
};

EventMethodState& CurrentEventMethod();
void RegisterEventMethodCommands();
