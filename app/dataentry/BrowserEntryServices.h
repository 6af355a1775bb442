// BrowserEntryServices: a record entry run by a process that answers a browser (a context of the
// web server) is shown as a page and answered by the browser's posts instead of a window. The web
// server installs the table; without it no process answers a browser.
#pragma once

#include "toolbox/values/ServiceHook.h"

class saisierec_list;
class RecordEntryContext;

struct BrowserEntryServices {
  // Whether the running process answers a browser.
  bool (*servesBrowser)();
  // Runs the opened entry with the browser until it ends (its end step taken); whether it was accepted.
  bool (*enterInBrowser)(RecordEntryContext& entry);
  // Shows the loaded list to the browser until it ends; false when no browser is served.
  bool (*listInBrowser)(saisierec_list& list);
};
template <>
const BrowserEntryServices ServiceHook<BrowserEntryServices>::kStandard;
