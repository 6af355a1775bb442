// FormWindowServices: what the window and form commands ask of the forms, which data entry owns and
// installs: a table's form measured for its window, the current user's kept place of a form's
// window, a form run as a dialog on the table's current record, and the window of the process's
// current form. Without data entry no form can be found: the commands then answer as for a form
// that does not exist.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct FormWindowFacts {
  int16_t formNumber = 0;
  int16_t width = 0, height = 0;
  bool resizable = false;
  unsigned char title[81] = {};  // at most 80 characters
  // Set when describeForm answers false for a form whose access group leaves the current user out.
  bool accessRefused = false;
};

struct FormWindowServices {
  // The table's form of that name; false when it has none that loads.
  bool (*describeForm)(int16_t table, const unsigned char* name, FormWindowFacts* facts);
  // The current user's kept place of the form's window (its content rectangle); false when there is
  // none, an empty store of places then being made for the form.
  bool (*keptPlace)(int16_t formNumber, TbRect* place);
  // Runs the form on the table's current record as a dialog: 1 accepted, 0 not, -1 when it cannot run.
  int16_t (*runFormDialog)(int16_t table, const unsigned char* name);
  // The window the process's current form shows in; null when there is none.
  TbWindowPtr (*currentFormWindow)();
  // That window resized by the changes, each held so that the size stays within the window's
  // limits, and the form laid out again; false when no change remained or there is no such window.
  bool (*resizeCurrentFormWindow)(int16_t widthChange, int16_t heightChange);
};
template <>
const FormWindowServices ServiceHook<FormWindowServices>::kStandard;
