// ListFormWindow: on a desktop, beside the input form of the first table, the client shows the
// table's whole selection in its list form (the table's output form), run by a language process of
// its own ("List form") that owns the window. Its rows scroll, a double click or Return opens a row
// in the input form, Delete deletes the current row; Escape or the close box ends the list.
#pragma once

#include <cstdint>
#include <string>

struct ListFormShown {
  std::string name;
  int32_t x = 0, y = 0;  // the window's place on the screen
};

// Starts the process; false (the reason in *failure) when the table has no form or the process
// cannot be made. The list form's name and where its window goes in *shown.
bool OpenListFormWindow(int16_t table, ListFormShown* shown, std::string* failure);
// True while the process runs.
bool ListFormWindowOpen();
