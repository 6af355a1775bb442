// DialogClicks: a click posted at a point of a dialog's form, given in the form's coordinates, as the
// press and the release the screen would queue.
#pragma once

#include "platform/display/DisplayScreen.h"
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

// A press and a release injected on the screen at the middle of an object's rectangle (top, left,
// bottom, right in the form's coordinates) in the front window, as a user's click comes.
template <typename Rect>
inline void InjectClickInFrontWindow(const Rect& r) {
  TbRect content{};
  TbGetWindowContentRect(TbGetWindowList(), &content);
  const DisplayPoint at{.v = int16_t(content.top + (r.top + r.bottom) / 2),
                        .h = int16_t(content.left + (r.left + r.right) / 2)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}
