// PlugInDialogServices: what a plug-in panel asks of the dialog that owns it: to be listed among
// the dialog's panels (and taken off), and to carry out a command the panel's frames send up. The
// dialogs are built over the views and install these answers; without them a panel keeps to itself.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VFrame;
class VObject;
class VPlugIn;

struct PlugInDialogServices {
  void (*addPlugIn)(VObject* dialog, VPlugIn* panel);
  void (*removePlugIn)(VObject* dialog, VPlugIn* panel);
  // The dialog's command handling, then the release of its context (the changes shown at once).
  intptr_t (*handleCommand)(VObject* dialog, VFrame* sender, int32_t code, intptr_t parameter);
};
template <>
const PlugInDialogServices ServiceHook<PlugInDialogServices>::kStandard;
