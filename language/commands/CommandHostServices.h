// CommandHostServices: what the commands of this library need of the subsystems above them: the
// database parameters, the form-printing engine's running totals, the method editor's test of a
// name, and the name of a choice list. They are to install their routines; a field left null keeps its
// default, that of a program without them: the database parameters of DatabaseParameters, no form
// prints (no totals), a name follows the language's plain rules, and no choice list has a name.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct CommandHostServices {
  // Gets or sets a database parameter of the table; 0 when done, else the error.
  int16_t (*doDatabaseParameter)(int16_t table, int32_t selector, bool set, int32_t* value) = nullptr;
  // A running total of the printed form (kind 0 sum, 1 sum of squares, 3 smallest, 4 largest) of
  // a field or, with field 0, of the named variable; count receives the number of values.
  double (*getPrintTotal)(int16_t kind, int16_t field, int16_t table, const unsigned char* variable,
                          int32_t* count) = nullptr;
  // Whether the process is printing a form.
  bool (*isPrinting)() = nullptr;
  // The process's print job ended when a page of it is open (a method stopped in the debugger is
  // aborted while it prints).
  void (*endPrintJobWithOpenPage)() = nullptr;
  bool (*isValidName)(const unsigned char* name) = nullptr;
  bool (*choiceListName)(int16_t list, unsigned char* name) = nullptr;
};
// Form printing installs the totals, the printing test and the end of a job with an open page; the test of a new method's name and the
// choice lists' names keep their standard.
template <>
const CommandHostServices ServiceHook<CommandHostServices>::kStandard;
