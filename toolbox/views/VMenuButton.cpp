/*
 * Builds a button from an 'XMBU' template: its text gives the minimum width, and a type code in
 * the template picks the menu to make. A click works through the command's value: MouseDown stores
 * a marker there, redraws so that Draw shows it as the look state, runs the menu to its end, then
 * stores 0. Clones hold the same menu object, so a look set through one button reaches the menu of
 * the others. SetPlacement settles both the width and the side on which the menu opens.
 */
#include "toolbox/views/VMenuButton.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VFontMenu.h"
#include "toolbox/views/VPatternMenu.h"
#include "toolbox/views/VTextMenu.h"

namespace {

constexpr int16_t kButtonFont = 1;
constexpr int32_t kPressedValue = -100;

// 'XMBU': the command, four longs not read, the text in 32 bytes, two words not read, the menu kind
// and, for a text menu, the number of its menu resource.
enum : int32_t { kCommandAt = 0, kTextAt = 20, kMenuKindAt = 56, kMenuNumberAt = 60 };
constexpr int32_t kTextMax = 31;

}  // namespace

VMenuButton::VMenuButton(VFrame* parent) : VControl(parent, 0) {}

VMenuButton::VMenuButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                         int32_t commandNumber)
    : VMenuButton(parent) {
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XMBU"), templateId);
  const int32_t number = commandNumber ? commandNumber : data.GetLong(kCommandAt);
  if (number) BindCommand(number);
  // Without a template the button keeps the command bound above but gets no text, menu or minimum
  // width.
  if (!data.IsFound()) return;
  VText text;
  data.GetText(kTextAt, kTextMax, text);
  VFrame::SetText(text);
  int32_t lineHeight = 16;
  if (painter) {
    painter->SetLook(GetEffectiveLookKind());
    painter->SetFontByNumber(kButtonFont);
    VStr<1> space;
    space.AppendUniChar(u' ');
    // Spaces 4 wide and a text 60 wide give 4 * 4 + 60 = 76; without a painter the minimum stays 0
    // and the height is 16 + 2 = 18.
    fMinimumWidth = int16_t(4 * painter->GetTextWidth(space) + painter->GetTextWidth(text));
    lineHeight = painter->GetLineHeight();
  }
  SetPosition(0, 0, kRedrawNone);
  SetSize(fMinimumWidth, lineHeight + 2, kRedrawNone);
  const TbTypeCode kind = TbTypeCode(data.GetLong(kMenuKindAt));
  VMenu* menu = nullptr;
  // 'FONT' asks for font-list kind 1 and 'FNTT' for 0; a code that matches no branch leaves the
  // button without a menu.
  if (kind == TbFourCC("FNTT") || kind == TbFourCC("FONT")) {
    menu = new VFontMenu(this, painter, number, uint8_t(kind == TbFourCC("FONT") ? 1 : 0));
  } else if (kind == TbFourCC("HCOL")) {
    menu = new VColorMenu(this, number);
  } else if (kind == TbFourCC("HPAT")) {
    menu = new VPatternMenu(this, number);
  } else if (kind == TbFourCC("TEXT")) {
    menu = new VTextMenu(this, painter, number, file, data.GetShort(kMenuNumberAt));
  }
  if (menu) {
    menu->SetSmallFont(true);
    fMenu.reset(menu);
  }
}

VMenuButton::~VMenuButton() = default;

void VMenuButton::SetPlacement(uint8_t placement) {
  if (placement == fPlacement) return;
  fPlacement = placement;
  int32_t width = fMinimumWidth;
  if (OpensToTheRight() && GetParent()) width = GetParent()->GetWidth() - 8;
  // With a minimum of 76, a parent 100 wide gives 92, while a parent of 60 gives 52, which is
  // raised to 76.
  width = std::max<int32_t>(width, fMinimumWidth);
  if (width != GetWidth()) SetSize(width, GetHeight(), kRedrawLater);
}

void VMenuButton::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  int32_t state = kElementNormal;
  if (mode >= 2) {
    // Mode 2 gives state 1 and mode 3 state 2; the command is not consulted.
    state = mode - 1;
  } else if (mode == kDrawNormal) {
    VCommand* command = GetCommand();
    state = command && IsCommandEnabled() ? (command->IsValueNull() ? 0 : command->GetLong()) : kElementDisabled;
  }
  DrawLookElement(painter, kElementMenuButtonItem, state, GetText(), nullptr, nullptr);
}

bool VMenuButton::MouseDown(VClic&) {
  VCommand* command = GetCommand();
  if (!command || !IsCommandEnabled()) return true;
  command->SetLong(nullptr, kPressedValue, kRedrawLater);
  // Redrawn at once, since PopUp returns only after the menu has closed and the pressed look must
  // show before that.
  Invalidate(kRedrawNow);
  int32_t x = 0;
  int32_t y = 0;
  GetScreenPosition(&x, &y);
  if (OpensToTheRight()) {
    x += GetWidth();
  } else {
    y += GetHeight();
  }
  // Kept while shown, should the choice delete the button.
  const std::shared_ptr<VMenu> menu = fMenu;
  if (menu) menu->PopUp(x, y, false);
  if ((command = GetCommand())) {
    command->SetLong(nullptr, 0, kRedrawLater);
    Invalidate(kRedrawNow);
  }
  return true;
}

VFrame* VMenuButton::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VMenuButton(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VMenuButton::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VControl::CopyGeometry(parent, source, value);
  // A source of another class gives only what VControl copies. The placement is not taken over
  // here.
  if (const auto* button = dynamic_cast<const VMenuButton*>(&source)) {
    fMenu = button->fMenu;
    fOwnsMenu = false;
    fMinimumWidth = button->fMinimumWidth;
  }
}

void VMenuButton::SetLookKind(int16_t kind) {
  VControl::SetLookKind(kind);
  if (fMenu) fMenu->SetLookKind(kind);
}
