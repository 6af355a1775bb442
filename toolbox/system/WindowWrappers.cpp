#include "toolbox/system/WindowWrappers.h"

#include <cstring>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kFirstLanguageProcess = 1;

bool TitlesMayChange() {
  return WindowTitleSwitch != 0 && !WindowTitleHold && gCurrentTaskUser &&
         gCurrentTaskUser->fLanguageNumber == kFirstLanguageProcess;
}

void SendAreaEventCode(int16_t code) {
  TbEventRecord event{};
  event.what = code;
  Installed<ToolboxWrapperServices>().sendAreaEvent(&event);
}

}  // namespace

bool ConfirmDialog(const unsigned char* message) {
  TbWindowPtr activated = GetActivatedWindow();
  TbPort* port = TbGetPort();
  const bool accepted = Installed<ToolboxWrapperServices>().confirm(message);
  if (activated) ActivateWindowForProcess(activated);
  TbSetPort(port);
  return accepted;
}

void SetWindowTitleIfChanged(TbWindowPtr window, const unsigned char* title) {
  unsigned char present[256];
  TbGetWTitle(window, present);
  if (present[0] == title[0] && std::memcmp(present + 1, title + 1, title[0]) == 0) return;
  Installed<ToolboxWrapperServices>().setWindowTitle(window, title);
}

void SetWindowTitleChecked(TbWindowPtr window, const unsigned char* title) {
  if (TitlesMayChange()) SetWindowTitleIfChanged(window, title);
}

void SetWindowTitleFromList(TbWindowPtr window, int16_t table, int16_t list, int16_t item) {
  if (!TitlesMayChange()) return;
  unsigned char listItem[256], name[256], title[256];
  GetIndexedString(listItem, list, item);
  if (!Installed<ToolboxWrapperServices>().tableName(table, name)) name[0] = 0;
  ConcatPStrings(title, 256, listItem, name, kPStringListEnd);
  SetWindowTitleIfChanged(window, title);
}

void SelectWindowForProcessAlt(TbWindowPtr window) { SelectWindowForProcess(window); }

void InstallMenuBar(int16_t number) {
  SendAreaEventCode(kAreaEventBeforeMenuBar);
  Installed<ToolboxWrapperServices>().installRuntimeMenuBar(number);
  SendAreaEventCode(kAreaEventAfterMenuBar);
}

void FrameUserItem(TbDialogPtr dialog, int16_t item) {
  int16_t kind;
  TbRect box;
  if (!TbGetDialogItem(dialog, item, &kind, &box)) return;
  TbRGBColor saved;
  TbGetForeColor(&saved);
  TbPenNormal();
  TbForeColor(kClassicBlack);
  TbMoveTo(box.left, box.top);
  TbLineTo(int16_t(box.right - 1), box.top);
  TbLineTo(int16_t(box.right - 1), int16_t(box.bottom - 1));
  TbLineTo(box.left, int16_t(box.bottom - 1));
  TbLineTo(box.left, box.top);
  TbRGBForeColor(&saved);
}
