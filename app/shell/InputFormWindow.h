// InputFormWindow: on a desktop, the client shows the input form of its first table in a window
// inside the frame's document area, run by a language process of its own ("Input form") that owns
// the window and takes its clicks and keys from the process's event queue. It closes the form when
// the program is asked to quit. The form shows the table's first record: Enter (or Return on a default
// button) saves what was typed on the server, and the record is shown again as stored.
#pragma once

#include <cstdint>
#include <string>

struct InputFormShown {
  std::string name;
  int32_t x = 0, y = 0;  // the window's place on the screen
};

// Starts the process; false (the reason in *failure) when the table has no form, its form belongs to a
// group the user is not in, or the process cannot be made. The form's name and where its window goes in *shown.
bool OpenInputFormWindow(int16_t table, InputFormShown* shown, std::string* failure);
// True while the process runs.
bool InputFormWindowOpen();
// Passes the scheduler until the process shows its form on a record, or ends (within a bound).
void WaitForInputFormShown();
// The table chooser's switch of the window to another table (TableChooserServices).
void InstallInputFormWindowHooks();
// Asks the process to close the form and passes the scheduler until it ended (within a bound).
void CloseInputFormWindow();
