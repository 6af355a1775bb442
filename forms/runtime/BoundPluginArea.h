// BoundPluginArea: a plug-in area of a dialog's form that the dialog bound to an area call-back by the
// area's name (the long variable "<name>#" holding a token of the dialogs' area call-backs) rather than
// to a plug-in's command. Its events go to that call-back with the panel slot the area keeps.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

class VFormContext;
class VPlugIn;

struct BoundPluginArea {
  int32_t token = 0;
  VPlugIn* panel = nullptr;
  std::string name;  // the name the area was bound by
  bool IsBound() const { return token != 0; }
};

// The binding of the area with that variable or object name in a dialog's form (variable first);
// unbound when the form is no dialog's or "<name>#" holds no token given out for that dialog.
BoundPluginArea FindBoundPluginArea(VFormContext* context, const std::string& variable, const std::string& objectName);
// The event to the bound call-back, with the area's rectangle in the form's window; the answer is left
// in the event. An init event runs in the port of the form's window, where the panel is made.
void SendToBoundPluginArea(BoundPluginArea& area, VFormContext* context, TbEventRecord& event, const TbRect& rect);
