// AreaCallbacks: the area call-backs dialogs bind to the plug-in areas of their forms, by the area's
// name. The long variable "<name>#" holds a token of this table, never an address: a method or a
// plug-in can store any number there, and the forms runtime calls only what this table gave out, for
// the dialog it was given to. Tokens are not reused; a dialog's go when its context closes.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VObject;
class VPlugIn;
struct AreaCallData;
struct DialogContext;

// (panel slot, area call data, the binding's token, event record).
using AreaCallback = void (*)(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event);

struct AreaBinding {
  AreaCallback callback = nullptr;
  DialogContext* context = nullptr;
  VObject* layoutEditor = nullptr;  // the editor that lays the area out, null at run time
};

// A token for the call-back (DefaultAreaCallback when null) of the dialog's context; never 0.
int32_t RegisterAreaCallback(AreaCallback callback, DialogContext* context);
// The binding of a token the table gave out for that context; null for any other value.
AreaBinding* FindAreaCallback(int32_t token, const DialogContext* context);
void ForgetAreaCallbacks(const DialogContext* context);

// Events 16 and 602 ask the context's dialog for the area's view (VDialQ9::CreateAreaView with the
// area's name); every event goes to the panel in the slot, which is deleted after the close event 17.
void DefaultAreaCallback(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event);

// The answer of an area that takes no keys itself to a key event: Tab and Return go on to the next
// object (the one before with Shift), any other key is not handled.
uint32_t KeyAnswerOfKeylessArea(const TbEventRecord& event);
