/*
 * Shows the command's value as a colour sample or an entry's name, and opens a colour menu on a
 * click. The menu is a local object that lives only for the popup call. Nothing is cached:
 * DrawSample reads the command each time, and a missing or null value gives a checker pattern.
 */
#include "toolbox/views/VColorChooser.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFF;

}  // namespace

bool VColorChooser::MouseDown(VClic&) {
  // A click on a disabled chooser still counts as handled.
  if (!IsCommandEnabled()) return true;
  VColorMenu menu(this, GetCommandNumber());
  PopUpBelow(menu);
  return true;
}

VFrame* VColorChooser::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VColorChooser(newParent, GetCommandNumber());
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

// A value with a bit above the colour's set names an entry of the command's list, when there is one.
void VColorChooser::DrawSample(VPainter& painter, const VRect& rect) {
  VCommand* command = GetCommand();
  const VValueSingle* value = command ? command->GetValue() : nullptr;
  if (!value || value->IsNull()) {
    FillChecker(painter, rect);
    return;
  }
  const uint32_t color = uint32_t(value->GetLong());
  if ((color & ~kColorBits) != 0) {
    const int32_t entry = int32_t(color & kColorBits);
    VArrayValue* names = command->GetValueArray();
    // A value of 0x01000003 asks for entry 3; a number the list lacks falls through and its low 24
    // bits are painted as a colour.
    if (names && entry >= 1 && entry <= names->GetCount()) {
      VStr<255> text;
      names->GetString(text, nullptr, entry);
      DrawSampleText(painter, text, rect);
      return;
    }
  }
  painter.SetFillRGB(COLORREF(color & kColorBits));
  painter.FillRect(rect);
}
