/*
 * Lets the user pick a line width from a pop-up menu and paints the current width as a sample
 * line. MouseDown marks the item that fits the command's value and shows the menu, whose choice
 * comes back through SendMessage while fMenuShown is set. SendMessage stores the width in the
 * command and sends the command's own number on. DrawSample reads the value back from the command,
 * so the chooser keeps no copy of the width.
 */
#include "toolbox/views/VLineWidthChooser.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenuItem.h"
#include "toolbox/views/VTextMenu.h"

namespace {

constexpr int32_t kLineColor = 10;
constexpr intptr_t kLargestWidth = 99;

}  // namespace

VLineWidthChooser::VLineWidthChooser(VFrame* parent, int32_t commandNumber) : VMenuChooser(parent, commandNumber) {}

VLineWidthChooser::VLineWidthChooser(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                                     int32_t commandNumber)
    : VMenuChooser(parent, painter, file, templateId, commandNumber) {
  fMenu = std::make_shared<VTextMenu>(this, painter, 0, file, GetParameter());
  // A command without a value starts at width 1, so the menu has a width to mark and the sample a
  // line to draw.
  if (VCommand* command = GetCommand(); command && command->IsValueNull()) command->SetLong(this, 1, kRedrawLater);
  for (int32_t n = 1; n <= fMenu->CountItems(); ++n) {
    VMenuItem* item = fMenu->GetItem(n);
    // The first item with parameter 0 stands for no line, and its text becomes the label
    // DrawSample shows for widths below 1.
    if (item && item->GetParameter() == 0) {
      item->GetText(fNoneLabel);
      break;
    }
  }
}

VLineWidthChooser::~VLineWidthChooser() = default;

bool VLineWidthChooser::MouseDown(VClic&) {
  VCommand* command = GetCommand();
  if (!command || !IsCommandEnabled() || !fMenu) return true;
  const int32_t width = command->GetLong();
  // Items are matched by parameter but marked by command number. If none has the current width, 0
  // is passed on and no item's command is selected.
  int32_t marked = 0;
  for (int32_t n = 1; n <= fMenu->CountItems(); ++n) {
    VMenuItem* item = fMenu->GetItem(n);
    if (item && item->GetParameter() == width) {
      marked = item->GetCommandNumber();
      break;
    }
  }
  fMenu->SetCommandByNumber(marked);
  int32_t x = 0;
  int32_t y = 0;
  GetMenuPoint(&x, &y);
  // Kept alive while shown, should a choice delete the chooser's clones.
  const std::shared_ptr<VTextMenu> menu = fMenu;
  // SendMessage takes a message as a menu choice only while this is set, so it must enclose the
  // whole PopUp call.
  fMenuShown = true;
  menu->PopUp(x, y, false);
  fMenuShown = false;
  return true;
}

// The menu's choices come from the chooser itself while its menu is up; a width becomes the
// command's value and the chooser's own command goes up in its place.
intptr_t VLineWidthChooser::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  VCommand* command = GetCommand();
  // The menu names its owner control as sender, hence the test against this. A parameter of 99 is
  // stored as a width; 100 goes on unchanged.
  if (fMenuShown && sender == this && code > 0 && parameter <= kLargestWidth && command) {
    command->SetLong(this, int32_t(parameter), kRedrawLater);
    Invalidate(kRedrawNow);
    // Calls the base directly, so the replacement message does not pass through the width test
    // again.
    return VMenuChooser::SendMessage(this, command->GetNumber(), 0);
  }
  return VMenuChooser::SendMessage(sender, code, parameter);
}

VFrame* VLineWidthChooser::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VLineWidthChooser(newParent, GetCommandNumber());
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VLineWidthChooser::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VMenuChooser::CopyGeometry(parent, source, value);
  // Clone uses the constructor that creates no menu, so the clone gets its menu and label here. A
  // source of another class leaves both untouched.
  if (const auto* chooser = dynamic_cast<const VLineWidthChooser*>(&source)) {
    fMenu = chooser->fMenu;
    fNoneLabel.AssignString(chooser->fNoneLabel);
  }
}

void VLineWidthChooser::DrawSample(VPainter& painter, const VRect& rect) {
  VCommand* command = GetCommand();
  const VValueSingle* value = command ? command->GetValue() : nullptr;
  if (!value || value->IsNull()) {
    FillChecker(painter, rect);
    return;
  }
  const int32_t width = value->GetLong();
  if (width < 1) {
    DrawSampleText(painter, fNoneLabel, rect);
    return;
  }
  // The pen leaves two pixels of the height free: width 20 in a rectangle 16 high is drawn 14
  // thick.
  const int32_t pen = std::min(rect.GetHeight() - 2, width);
  const int32_t middle = rect.GetTop() + rect.GetHeight() / 2;
  painter.SetLineColor(kLineColor);
  painter.SetLineSize(pen);
  painter.DrawLineCoords(rect.GetLeft(), middle, rect.GetLeft() + rect.GetWidth() - 1, middle);
  // Puts the pen back to one pixel so that later drawing with this painter does not inherit the
  // thickness.
  painter.SetLineSize(1);
}
