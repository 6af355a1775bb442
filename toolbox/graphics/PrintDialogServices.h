// PrintDialogServices: the page set-up and print dialogs of a print session. The system's printers
// come with no dialog of their own here; the forms' printing installs ours. Without it both answer
// as cancelled.
#pragma once

#include <cstdint>

#include "platform/host/HostPrinters.h"
#include "toolbox/values/ServiceHook.h"

// What a dialog shows and the user changes: the printer by name, its settings (paper, orientation,
// scale, copies), and for the print dialog the pages (last -1 for all of them, of pageCount when
// known, else 0).
struct PrintDialogRequest {
  char printer[256] = {0};
  DEVMODEA mode{};
  int32_t firstPage = 1;
  int32_t lastPage = -1;
  int32_t pageCount = 0;
};

struct PrintDialogServices {
  bool (*pageSetup)(PrintDialogRequest* request);
  bool (*print)(PrintDialogRequest* request);
};
template <>
const PrintDialogServices ServiceHook<PrintDialogServices>::kStandard;
