// CenteredDialogs: the variants are looked for without loading them; the position is in the
// frame's client coordinates, which start at the frame's place on the screen.
#include "toolbox/system/CenteredDialogs.h"

#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/WindowLayers.h"

namespace {

constexpr TbTypeCode kDialogType = TbFourCC("DLOG");

bool DialogExists(int32_t number) {
  // Resource numbers are 16 bits: 30000 + 6000 would change value in the cast below.
  if (number > 32767) return false;
  // Loading is a global switch, so it has to be turned on again before the dialog itself is
  // fetched.
  TbSetResLoad(false);
  TbHandle found = TbGetResource(kDialogType, int16_t(number));
  LastMemError = TbResError();
  TbSetResLoad(true);
  return found != nullptr;
}

TbPoint FrameOrigin() {
  TbMainFrameRecord* frame = TbMainFrameFromId(TbGetLayerOption(kTbMainFrameOption));
  // Without a frame the position is counted from the screen's origin.
  if (!frame) return TbPoint{0, 0};
  const DisplayRect bounds = DisplayGetWindowBounds(frame->frameWindow);
  return TbPoint{bounds.top, bounds.left};
}

}  // namespace

TbDialogPtr GetNewDialogCentered(int16_t number, void* storage, TbWindowPtr behind) {
  // DialogExists overwrites LastMemError, so the caller's value is kept and put back at the end.
  const int16_t savedError = LastMemError;
  TbRect client;
  GetMainClientBounds(&client, false);
  int32_t chosen = number;
  if (client.right >= 800 && client.bottom >= 600 && DialogExists(number + 6000)) chosen = number + 6000;
  // Dialog 1200 on a large area tries 7200, then 6200. Once 7200 is chosen, the 5000 bound stops a
  // second raise.
  if (chosen < 5000 && client.right >= 640 && client.bottom >= 480 && DialogExists(chosen + 5000)) chosen += 5000;
  TbLayerOption(31, 1);
  TbDialogPtr dialog = TbGetNewDialog(int16_t(chosen), storage, behind);
  if (dialog) {
    TbPort* savedPort = TbGetPort();
    const TbRect& frame = dialog->port.portRect;
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    const TbPoint origin = FrameOrigin();
    const auto h = int16_t(origin.h + (width - (frame.right - frame.left)) / 2);
    // 20 units are set aside at the top and a third of the remaining space goes above the dialog:
    // heights 600 and 280 give (600 - 280 - 20) / 3 + 20 = 120.
    const auto v = int16_t(origin.v + (height - (frame.bottom - frame.top) - 20) / 3 + 20);
    TbMoveWindow(dialog, h, v, false);
    ShowProcessWindow(dialog);
    SelectWindowForProcess(dialog);
    // The caller's drawing port is current again, whatever showing and selecting did to it.
    TbSetPort(savedPort);
  }
  LastMemError = savedError;
  return dialog;
}
