// DialogClicks: a click posted at a point of a dialog's form, given in the form's coordinates, as the
// press and the release the screen would queue.
#pragma once

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"

inline TbPoint DialogPointToGlobal(DialogContext* context, int16_t v, int16_t h) {
  TbWindowPtr window = GetDialogWindow(context);
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbPoint where{v, h};
  TbLocalToGlobal(&where);
  TbSetPort(saved);
  return where;
}

inline void PostClickAt(TbPoint where) {
  TbEventRecord event{};
  event.what = kTbMouseDown;
  event.where = where;
  TbPostEventRecord(&event);
  event.what = kTbMouseUp;
  TbPostEventRecord(&event);
}

inline void PostDialogClick(DialogContext* context, int16_t v, int16_t h) {
  PostClickAt(DialogPointToGlobal(context, v, h));
}
