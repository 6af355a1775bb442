/*
 * Shifts the frame's rectangle and the optional point into window coordinates and calls the engine
 * with the frame's window as the current port, then puts the caller's port back.
 */
#include "toolbox/views/VTip.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VFrame.h"

// The engine reads the rectangle and the point in the current port: the frame's window's.
void VTip::Show(const VString& text, const VFrame& frame, const VPoint* point) {
  const int16_t rect[4] = {int16_t(frame.GetWindowY()), int16_t(frame.GetWindowX()),
                           int16_t(frame.GetWindowY() + frame.GetHeight()),
                           int16_t(frame.GetWindowX() + frame.GetWidth())};
  TbPort* saved = TbGetPort();
  // Without a window the port stays as the caller left it, and restoring it is harmless.
  if (TbWindowPtr window = frame.GetMacWindow()) TbSetPort(&window->port);
  if (!point) {
    VEngine::ShowTip(text, rect, nullptr);
  } else {
    const VPoint inWindow(point->GetX() + frame.GetWindowX(), point->GetY() + frame.GetWindowY());
    VEngine::ShowTip(text, rect, &inWindow);
  }
  TbSetPort(saved);
}
