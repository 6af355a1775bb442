// MainFrame: the frame covers the main screen device; its record lives here for as long as the
// frame is open, the layer naming it by id.
#include "app/shell/MainFrame.h"

#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbScreenDevices.h"

ShellFrameGlobals gShellFrame;

namespace {

TbMainFrameRecord& FrameRecord() {
  static TbMainFrameRecord record{};
  return record;
}

}  // namespace

bool OpenMainFrame(HMODULE instance) {
  if (gShellFrame.frameWindow) return false;
  const TbRect screen = (*TbGetMainDevice())->gdRect;
  gShellFrame.frameWindow = DisplayCreateWindow(nullptr, TbToDisplay(screen));
  gShellFrame.clientWindow = DisplayCreateWindow(gShellFrame.frameWindow, TbToDisplay(screen));
  FrameRecord() = TbMainFrameRecord{gShellFrame.frameWindow, gShellFrame.clientWindow, instance};
  TbSetMainFrame(&FrameRecord());
  return true;
}

void CloseMainFrame() {
  if (!gShellFrame.frameWindow) return;
  TbSetMainFrame(nullptr);
  DisplayDestroyWindow(gShellFrame.frameWindow);  // the client window with it
  gShellFrame = ShellFrameGlobals{};
  FrameRecord() = TbMainFrameRecord{};
}
