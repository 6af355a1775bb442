/*
 * Finds the call-back that a dialog bound to a plug-in area and sends it the area's events. The
 * area keeps just the token; each event looks the binding up again, so a token no longer known
 * sends nothing.
 */
#include "forms/runtime/BoundPluginArea.h"

#include <cstring>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr size_t kNameRoom = 30;  // the name and its "#" fit a variable name

int32_t TokenOf(DialogContext* dialog, const std::string& name) {
  if (name.empty() || name.size() > kNameRoom) return 0;
  const int32_t token = GetDialogVariableLong(dialog, (name + "#").c_str());
  // A number in the variable counts as a token only while the area call-backs know it for this
  // dialog.
  return FindAreaCallback(token, dialog) ? token : 0;
}

}  // namespace

BoundPluginArea FindBoundPluginArea(VFormContext* context, const std::string& variable, const std::string& objectName) {
  BoundPluginArea area;
  auto* form = dynamic_cast<saisierec*>(context);
  DialogContext* dialog = form ? form->Fields().dialog : nullptr;
  if (!dialog) return area;
  for (const std::string* name : {&variable, &objectName}) {
    if ((area.token = TokenOf(dialog, *name)) != 0) {
      area.name = *name;
      break;
    }
  }
  return area;
}

void SendToBoundPluginArea(BoundPluginArea& area, VFormContext* context, TbEventRecord& event, const TbRect& rect) {
  auto* form = dynamic_cast<saisierec*>(context);
  AreaBinding* binding = form ? FindAreaCallback(area.token, form->Fields().dialog) : nullptr;
  if (!binding) return;
  int16_t corners[4] = {rect.top, rect.left, rect.bottom, rect.right};
  // The length byte and at most 30 characters, the limit TokenOf has already put on a bound name.
  unsigned char name[32];
  name[0] = uint8_t(area.name.size());
  std::memcpy(name + 1, area.name.data(), area.name.size());
  AreaCallData data;
  data.event = &event;
  data.rectangle = corners;
  data.name = name;
  data.panelSlot = &area.panel;
  TbPort* saved = TbGetPort();
  VFormWindow* window = event.what == kAreaInitEvent ? context->FindWindow() : nullptr;
  if (TbWindowPtr mac = window ? window->GetMacWindow() : nullptr) TbSetPort(&mac->port);
  binding->callback(&area.panel, &data, area.token, &event);
  // Put back after each event, though only an init event with a window changes the port.
  TbSetPort(saved);
}
