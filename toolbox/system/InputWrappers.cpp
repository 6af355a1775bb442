#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/SystemState.h"

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kMouseDownEvent = 1;

}  // namespace

void SetCursorImage(const TbCursor* cursor, TbWindowPtr window) {
  // The screen shows the record it is given for as long as it is the cursor: it is copied here.
  const TbCursor copy = cursor ? *cursor : *TbArrowCursor();
  TbPoint mouse;
  TbGetGlobalMouse(&mouse);
  TbWindowPtr under = nullptr;
  TbFindWindow(mouse, &under);
  if (window && under && under != window && under->hilited) return;
  TbCursor& shown = CurrentSystemState().tables.shownCursor;
  shown = copy;
  TbSetCursor(&shown);
}

bool IsCursorLocked() { return false; }

bool IsMouseButtonPressed() { return VSystem::IsLeftButtonDown() || VSystem::IsRightButtonDown(); }

bool IsMouseButtonPressedAlt() { return IsMouseButtonPressed(); }

bool GetMouseAndButton(TbWindowPtr window, TbPoint* point) {
  const bool pressed = IsMouseButtonPressed();
  if (window) TbSetPort(&window->port);
  if (point) TbGetMouse(point);
  return pressed;
}

bool GetMouseAndButtonInPort(TbWindowPtr window, TbPoint* point) { return GetMouseAndButton(window, point); }

bool IsControlKeyDownNow() { return VSystem::IsControlKeyDown(); }

bool IsCapsLockOnNow() { return VSystem::IsCapsLockOn(); }

bool IsControlClickEvent(const TbEventRecord* event) {
  return event->what == kMouseDownEvent && (event->modifiers & kControlKeyModifier) != 0;
}

int32_t MenuChoiceFromEvent(const TbEventRecord* event) {
  constexpr uint32_t kToolbarChoice = TbFourCC("Tool");
  if (!event || event->what != kMouseDownEvent || event->message != kToolbarChoice) return 0;
  if (event->where.h != -1 || event->where.v != -1) return 0;
  return int32_t(event->when);
}

bool MenuBarClick(const TbEventRecord* event, int32_t* menuResult) {
  *menuResult = MenuChoiceFromEvent(event);
  if (*menuResult != 0) return true;
  TbWindowPtr window = nullptr;
  if (event->what != kMouseDownEvent || TbFindWindow(event->where, &window) != kTbInMenuBar) return false;
  *menuResult = Installed<ToolboxWrapperServices>().selectMenuFromEvent(event);
  return true;
}

bool TakeMenuBarPress(const TbEventRecord* event) {
  int32_t choice = 0;
  if (!MenuBarClick(event, &choice)) return false;
  if (choice != 0) ShellMenuChoice(choice);
  return true;
}

bool TakeMenuKey(const TbEventRecord* event) {
  if (!event || (event->what != kTbKeyDown && event->what != kTbAutoKey)) return false;
  const int32_t choice = MenuKeyFromEvent(event);
  return choice != 0 && ShellMenuChoice(choice);
}

int16_t GetClassicMenuBarHeight() { return kClassicMenuBarHeight; }

int16_t GetTitleBarHeight() { return TitleBarHeight; }

void MeasureTitleBarHeight() {
  const TbRect bounds{100, 100, 200, 300};
  const unsigned char title[] = "\x01m";
  TbWindowPtr window = TbNewWindow(nullptr, &bounds, title, false, 0, nullptr, false, 0);
  if (!window) return;
  TbRect structure, content;
  TbGetWindowStructureRect(window, &structure);
  TbGetWindowContentRect(window, &content);
  TitleBarHeight = int16_t(content.top - structure.top);
  TbDisposeWindow(window);
}
