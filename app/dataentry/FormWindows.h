// FormWindows: data entry's answers to the window and form commands: a table's form measured for
// its window (its size as the entry window shows it, whether it may be resized, its title), the
// current user's kept place of its window, a form run as a dialog on the current record, and the
// window of the process's running form, which a method may resize.
#pragma once

#include <cstdint>

#include "language/commands/FormWindowServices.h"

bool DescribeTableForm(int16_t table, const unsigned char* name, FormWindowFacts* facts);
bool KeptFormWindowPlace(int16_t formNumber, TbRect* place);
// The table's current record shown with its form of that name, as a dialog that saves nothing: 1
// accepted, 0 not, -1 when the table has no form of that name that loads (the command's OK follows).
int16_t ShowRecordWithNamedForm(int16_t table, const unsigned char* name);
TbWindowPtr CurrentFormWindow();
bool ResizeCurrentFormWindow(int16_t widthChange, int16_t heightChange);
