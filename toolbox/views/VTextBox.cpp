/*
 * Draws its command's value in a sunken field and cuts it into columns at tabs. The constructor
 * takes place, size and column width from a template, or falls back to a fixed size; Draw asks the
 * command for its text each time, so no copy is kept here.
 */
#include "toolbox/views/VTextBox.h"

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr int16_t kTextFont = 1;
constexpr int32_t kEnabledTextColor = 25;
constexpr int32_t kDisabledTextColor = 29;

// 'XTXT': command, left, top, width, height (longs), the column width at 22.
enum : int32_t { kCommandAt = 0, kLeftAt = 4, kTopAt = 8, kWidthAt = 12, kHeightAt = 16, kColumnWidthAt = 22 };

}  // namespace

VTextBox::VTextBox(VFrame* parent, VPainter*, VResourceFile* file, int16_t templateId, int32_t commandNumber)
    : VControl(parent, 0) {
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XTXT"), templateId);
  if (!data.IsFound()) {
    BindCommand(commandNumber);
    SetPosition(0, 0, kRedrawNone);
    SetSize(60, 20, kRedrawNone);
    return;
  }
  // A command number from the caller goes before the template's own.
  BindCommand(commandNumber ? commandNumber : data.GetLong(kCommandAt));
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(data.GetLong(kWidthAt), data.GetLong(kHeightAt), kRedrawNone);
  fColumnWidth = data.GetShort(kColumnWidthAt);
}

void VTextBox::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, nullptr, nullptr);
  DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, nullptr, nullptr);
  VCommand* command = GetCommand();
  // The empty field is already drawn here, and it stays empty in neutral mode or without a value.
  if (mode == kDrawNeutral || !command || command->IsValueNull()) return;
  VText text;
  command->GetValueText(text);
  if (text.GetLength() == 0) return;
  painter.SetTextColor(command->IsEnabled() ? kEnabledTextColor : kDisabledTextColor);
  painter.SetFontByNumber(kTextFont);
  const int32_t length = text.GetLength();
  int32_t column = 0;
  VText part;
  // Characters count from 1, and the position past the last acts as a tab, so the final column is
  // drawn too. With a column width of 80, "Ready", a tab and "12" are drawn at 5 and 85.
  for (int32_t n = 1; n <= length + 1; ++n) {
    const char16_t c = n <= length ? text.GetUniChar(n) : u'\t';
    if (c != u'\t') {
      part.AppendUniChar(c);
      continue;
    }
    painter.MovePenTo(fColumnWidth * column + 5, GetHeight() - 3, true);
    painter.DrawString(part);
    part.Empty();
    ++column;
  }
}
