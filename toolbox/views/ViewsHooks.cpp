/*
 * Binds the view classes to tables of plain functions, through which other code reaches frames,
 * controls, menus, the cursor and the tip. The adapters that take a general object or frame test
 * its kind first and do nothing, or answer null, when it is another one. The start table creates
 * and deletes the cursor and tip objects, while the cursor adapters look at gVCursor at each call
 * and so also answer when there is none. InstallViewsHooks fills the tables and must run before a
 * caller relies on them.
 */
#include "toolbox/views/ViewsHooks.h"

#include "platform/porting/TbCursor.h"
#include "toolbox/graphics/FrameGeometryServices.h"
#include "toolbox/system/FrameActivationServices.h"
#include "toolbox/system/HelpTipServices.h"
#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/values/PointerValueServices.h"
#include "toolbox/views/CommandDisplayServices.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/FrameMenuProc.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VPointer.h"
#include "toolbox/views/VTip.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

// The cast gives null for a null pointer as well as for an object that is no frame; hidden frames
// keep their state.
void DeactivateIfVisibleFrame(VObject* object) {
  auto* frame = dynamic_cast<VFrame*>(object);
  if (frame && frame->IsVisible()) frame->ActivateAll(false);
}

// The geometry table holds plain functions that take the frame as an argument, so each member call
// is wrapped in one.
void FramePosition(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetPosition(x, y); }
void FrameWindowPosition(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetWindowPosition(x, y); }
int32_t FrameWidth(const VFrame& frame) { return frame.GetWidth(); }
int32_t FrameHeight(const VFrame& frame) { return frame.GetHeight(); }
bool FrameHasScrollOrigin(const VFrame& frame) { return frame.HasScrollOrigin(); }
void FrameScrollOrigin(const VFrame& frame, int32_t* x, int32_t* y) { frame.GetScrollOrigin(x, y); }
void FrameVisibleRegion(const VFrame& frame, VRegion& region) { frame.GetVisibleRegion(region); }
TbWindowPtr FrameMacWindow(const VFrame& frame) { return frame.GetMacWindow(); }

// A command's listeners are the controls bound to it.
void ControlEnabled(VFrame* frame, bool enabled, int16_t mode) {
  // A listener for which AsControl gives null is passed over; the same test guards the two
  // functions below.
  if (VControl* control = AsControl(frame)) control->SetCommandEnabled(enabled, mode);
}
void ControlRefresh(VFrame* frame, int16_t mode) {
  if (VControl* control = AsControl(frame)) control->Refresh(mode);
}
void ControlForgets(VFrame* frame, VCommand* command) {
  if (VControl* control = AsControl(frame)) control->ForgetCommand(command);
}

// A command's menus are the menus that report to it.
void MenuCommandChanged(VObject* object, VCommand* command) {
  // The caller hands over a plain VObject, so its type is found at run time, and an object that is
  // no menu is ignored.
  if (auto* menu = dynamic_cast<VMenu*>(object)) menu->CommandChanged(command);
}
void MenuForgets(VObject* object, VCommand* command) {
  if (auto* menu = dynamic_cast<VMenu*>(object)) menu->ForgetCommand(command);
}
void MenuBarCommandChanged(VObject* object, VCommand* command) {
  if (auto* bar = dynamic_cast<VMenuBar*>(object)) bar->CommandChanged(command);
}

void CreateCursor() { gVCursor = new VCursor; }
void DeleteCursor() {
  delete gVCursor;
  // Cleared after the delete because SetCursorObjectId and CursorObjectId test this pointer; it
  // also makes a second delete harmless.
  gVCursor = nullptr;
}
void CreateTip() { gVTip = new VTip; }
void DeleteTip() {
  delete gVTip;
  gVTip = nullptr;
}

// Before the start-up and after the shut-down the arrow shows for every id.
void SetCursorObjectId(int32_t id) {
  if (gVCursor) {
    gVCursor->SetCursorId(id);
  } else {
    TbInitCursor();
  }
}
TbHandle PointerBlockOf(const VValue& pointer) {
  // Casting the address rather than the reference gives null for another kind of value, where a
  // reference cast would throw.
  auto* value = dynamic_cast<const VPointer*>(&pointer);
  return value ? value->ToHandle() : nullptr;
}

// Answers 0 while there is no cursor object.
int32_t CursorObjectId() { return gVCursor ? gVCursor->GetCursorId() : 0; }

}  // namespace

void InstallViewsHooks() {
  InstallHook<PointerValueServices>(PointerValueServices{.pointerToHandle = PointerBlockOf});
  InstallHook<FrameActivationServices>(FrameActivationServices{.deactivateVisibleFrame = DeactivateIfVisibleFrame});
  InstallHook<FrameGeometryServices>(FrameGeometryServices{
      .getPosition = FramePosition,
      .getWindowPosition = FrameWindowPosition,
      .getWidth = FrameWidth,
      .getHeight = FrameHeight,
      .isScrolledView = FrameHasScrollOrigin,
      .getScrollPosition = FrameScrollOrigin,
      .getVisibleRegion = FrameVisibleRegion,
      .getMacWindow = FrameMacWindow,
  });
  InstallHook<CommandDisplayServices>(CommandDisplayServices{
      .setControlEnabled = ControlEnabled,
      .refreshControl = ControlRefresh,
      .forgetControlCommand = ControlForgets,
      .menuCommandChanged = MenuCommandChanged,
      .menuBarCommandChanged = MenuBarCommandChanged,
      .forgetMenuCommand = MenuForgets,
  });
  // Starts from a copy of the installed record and changes the view entries alone, so that its
  // other entries are installed again as they were.
  ViewsStartServices start = Installed<ViewsStartServices>();
  start.createCursor = CreateCursor;
  start.deleteCursor = DeleteCursor;
  start.createTip = CreateTip;
  start.deleteTip = DeleteTip;
  // InitMenus makes the table that numbers the menu lines, and TerminateMenus deletes it with the
  // lines left. A line constructed outside that span gets no identifier.
  start.createMenuTable = InitMenus;
  start.hookMenuWindowProc = InstallFrameMenuProc;
  start.unhookMenuWindowProc = RemoveFrameMenuProc;
  start.deleteMenuTable = TerminateMenus;
  InstallHook<ViewsStartServices>(start);
  InstallHook<CursorServices>(CursorServices{.setCursor = SetCursorObjectId, .getCursor = CursorObjectId});
  InstallHook<HelpTipServices>(HelpTipServices{.filterEvent = HelpTipEventFilter});
}
