/*
 * Lays out and draws a push button with an optional icon at the left and a sample area in the
 * rest, leaving the sample itself to DrawSample, which derived kinds override. The template gives
 * place and size, but an icon sets the height and, when the template's width is 0, the width too.
 * The protected helpers paint common samples and pop a menu up at the lower edge. The painting
 * ones leave painter settings changed, so code drawing after them must set its own.
 */
#include "toolbox/views/VMenuChooser.h"

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VMenu.h"

namespace {

constexpr int16_t kSampleFont = 5;
constexpr int32_t kSampleTextColor = 10;
constexpr int32_t kCheckerFore = 2;
constexpr int32_t kCheckerBack = 0;
constexpr int16_t kPlainFillPattern = 6;
constexpr uint8_t kChecker[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};

// 'XCCH': command, left, top, width, height (longs), the icon id at 22, the parameter at 24.
enum : int32_t { kCommandAt = 0, kLeftAt = 4, kTopAt = 8, kWidthAt = 12, kHeightAt = 16, kIconAt = 22, kParameterAt = 24 };

}  // namespace

VMenuChooser::VMenuChooser(VFrame* parent, int32_t commandNumber) : VControl(parent, commandNumber) {}

VMenuChooser::VMenuChooser(VFrame* parent, VPainter*, VResourceFile* file, int16_t templateId, int32_t commandNumber)
    : VControl(parent, commandNumber) {
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XCCH"), templateId);
  // A missing template still gives a 20 by 20 button, with no icon, parameter 0 and only the
  // command passed in.
  if (!data.IsFound()) {
    SetPosition(0, 0, kRedrawNone);
    SetSize(20, 20, kRedrawNone);
    return;
  }
  if (!commandNumber && data.GetLong(kCommandAt)) BindCommand(data.GetLong(kCommandAt));
  fParameter = int16_t(data.GetLong(kParameterAt));
  int32_t width = data.GetLong(kWidthAt);
  int32_t height = data.GetLong(kHeightAt);
  if (const int16_t icon = data.GetShort(kIconAt)) {
    fIcon = std::make_shared<VIcon>(VIcon::VIconFromResource(file, icon));
    // An icon 16 by 16 gives 16 * 2 + 6 = 38 wide and 20 high; Draw then has a sample 38 - 16 - 8
    // = 14 wide, starting at 21.
    if (width == 0) width = fIcon->GetWidth() * 2 + 6;
    height = fIcon->GetHeight() + 4;
  }
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(width, height, kRedrawNone);
}

void VMenuChooser::Draw(VPainter& painter) {
  DrawLookElement(painter, kElementPushButton, kElementNormal, nullptr, nullptr, nullptr);
  // Without a command there is no value to show, so only the button's frame is drawn.
  if (!GetCommand()) return;
  if (!fIcon) {
    DrawSample(painter, VRect(3, 3, GetWidth() - 6, GetHeight() - 6));
    return;
  }
  fIcon->SetPosition(2, 2);
  painter.DrawIcon(*fIcon, IsCommandEnabled() ? 0 : 2);
  const int32_t iconWidth = fIcon->GetWidth();
  const VRect sample(iconWidth + 5, 3, GetWidth() - iconWidth - 8, GetHeight() - 6);
  DrawSample(painter, sample);
  // Drawn after the sample, so that the edge lies over what the sample filled.
  DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, &sample, nullptr);
}

VFrame* VMenuChooser::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VColorChooser(newParent, GetCommandNumber());
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VMenuChooser::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VControl::CopyGeometry(parent, source, value);
  if (const auto* chooser = dynamic_cast<const VMenuChooser*>(&source)) {
    fIcon = chooser->fIcon;
    fParameter = chooser->fParameter;
  }
}

void VMenuChooser::FillChecker(VPainter& painter, const VRect& rect) {
  painter.SetFillPatternBits(kChecker);
  painter.SetFillColor(kCheckerFore);
  painter.SetBackColor(kCheckerBack);
  painter.FillRect(rect);
  // Set again so that later fills do not repeat the checker; the two colours stay as set above.
  painter.SetFillPattern(kPlainFillPattern);
}

void VMenuChooser::DrawSampleText(VPainter& painter, const VString& text, const VRect& rect) {
  painter.SetFontByNumber(kSampleFont);
  painter.SetTextColor(kSampleTextColor);
  painter.DrawTextInRect(text, 0, 0, rect, true);
}

void VMenuChooser::GetMenuPoint(int32_t* x, int32_t* y) const {
  GetScreenPosition(x, y);
  *y += GetHeight();
}

void VMenuChooser::PopUpBelow(VMenu& menu) {
  // Set before PopUp, which measures the menu as it builds the native one.
  menu.SetSmallFont(true);
  int32_t x = 0;
  int32_t y = 0;
  GetMenuPoint(&x, &y);
  menu.PopUp(x, y, false);
}
