/*
 * Draws a command's value as an icon with an optional caption, and a grip that starts a drag. The
 * template supplies a table from values to icon ids; the constructor picks the first icon from it
 * and sizes the control, and Draw looks the icon up again when the value has changed. Clones share
 * the table and the icon with their source. The grip has no state of its own: it reports a press
 * to its parents by message.
 */
#include "toolbox/views/VIconControl.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr int16_t kTextFont = 2;
constexpr int32_t kGripCursor = 9001;

// 'XICO': command, left, top, minimum width and height (longs), the text at 22 in 30 bytes, the
// count at 54 and from 56 the pairs of value and icon id.
enum : int32_t {
  kCommandAt = 0,
  kLeftAt = 4,
  kTopAt = 8,
  kMinWidthAt = 12,
  kMinHeightAt = 16,
  kTextAt = 22,
  kCountAt = 54,
  kPairsAt = 56,
};
constexpr int32_t kTextMax = 29;
constexpr int32_t kPairSize = 4;

}  // namespace

VIconControl::VIconControl(VFrame* parent) : VControl(parent, 0) {}

VIconControl::VIconControl(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                           int32_t commandNumber)
    : VControl(parent, 0) {
  SetTemplateId(templateId);
  // Without the template the control still gets its command and a fixed size of 60 by 20, but no
  // table, so GetIconIdForValue answers 0.
  const ControlTemplate data(file, TbFourCC("XICO"), templateId);
  if (!data.IsFound()) {
    BindCommand(commandNumber);
    SetPosition(0, 0, kRedrawNone);
    SetSize(60, 20, kRedrawNone);
    return;
  }
  // A command number from the caller takes precedence over the template's. The command must be
  // bound before the first icon is looked up below, since the lookup reads its value.
  BindCommand(commandNumber ? commandNumber : data.GetLong(kCommandAt));
  // The count is bounded by the pairs the data holds.
  const int32_t count = std::clamp<int32_t>(data.GetShort(kCountAt), 0, (data.GetSize() - kPairsAt) / kPairSize);
  auto table = std::make_shared<IconTable>();
  for (int32_t i = 0; i < count; ++i) {
    // Value and icon id are two bytes each: pair 2 has its value at 64 and its id at 66.
    table->values.push_back(data.GetShort(kPairsAt + kPairSize * i));
    table->iconIds.push_back(data.GetShort(kPairsAt + kPairSize * i + 2));
  }
  fTable = table;
  int32_t width = 0;
  int32_t height = 0;
  if (const int16_t id = GetIconIdForValue()) {
    fIcon = std::make_shared<VIcon>(VIcon::VIconFromResource(file, id));
    width = fIcon->GetWidth() + 4;
    height = fIcon->GetHeight() + 4;
  }
  VStr<255> text;
  data.GetText(kTextAt, kTextMax, text);
  if (text.GetLength() > 0) {
    SetText(text);
    // Without a painter the text cannot be measured, so the width leaves it out and the template's
    // minimum has to make room for it. With an icon 16 wide and text 40 wide, the width is 20 + 56
    // = 76.
    if (painter) {
      painter->SetFontByNumber(kTextFont);
      width += int32_t(painter->GetTextWidth(text)) + 16;
      height = std::max(height, painter->GetLineHeight() + 4);
    }
  }
  const int32_t minWidth = data.GetLong(kMinWidthAt);
  const int32_t minHeight = data.GetLong(kMinHeightAt);
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  // A minimum of 0 in the template stands for 16; a larger content size wins over either.
  SetSize(std::max(width, minWidth ? minWidth : 16), std::max(height, minHeight ? minHeight : 16), kRedrawNone);
}

// Returns 0, meaning no icon, when there is no command, value, table or matching pair. The value
// is cut to 16 bits to compare with the table, so 65537 matches 1; of duplicate values the first
// counts.
int16_t VIconControl::GetIconIdForValue() const {
  VCommand* command = GetCommand();
  if (!command || !command->GetValue() || !fTable) return 0;
  const auto value = int16_t(command->GetLong());
  const auto& values = fTable->values;
  const auto found = std::find(values.begin(), values.end(), value);
  return found == values.end() ? 0 : fTable->iconIds[size_t(found - values.begin())];
}

void VIconControl::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  int32_t state = kElementNormal;
  const VString* text = GetText();
  const bool hasText = text && text->GetLength() > 0;
  if (mode == kDrawNeutral) {
    DrawLookElement(painter, kElementFace, kElementNormal, nullptr, nullptr, nullptr);
    if (fIcon) {
      // The position is set before each drawing because clones share the icon object and may have
      // placed it for another size.
      fIcon->SetPosition(0, (GetHeight() - fIcon->GetHeight()) / 2);
      painter.DrawIcon(*fIcon, 0);
    }
  } else {
    if (TakeValueChanged()) {
      // A value without an icon id keeps the icon shown before.
      if (const int16_t id = GetIconIdForValue()) fIcon = std::make_shared<VIcon>(VIcon::VIconFromResource(nullptr, id));
    }
    VCommand* command = GetCommand();
    // Disabled takes precedence over the value; otherwise the command's value serves directly as
    // the element state, with 0 when it has none.
    state = !IsCommandEnabled() ? kElementDisabled : command->GetValue() ? command->GetLong() : 0;
    DrawLookElement(painter, kElementFace, state, nullptr, nullptr, nullptr);
    DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, nullptr, nullptr);
    if (!fIcon) return;
    // With a caption the icon stands at the left edge; alone it is centred, so an icon 16 wide in
    // a control 60 wide starts at 22.
    fIcon->SetPosition(hasText ? 0 : (GetWidth() - fIcon->GetWidth()) / 2, (GetHeight() - fIcon->GetHeight()) / 2);
    if (state == kElementDisabled) {
      painter.DrawIcon(*fIcon, 2);
    } else if (state == kElementMixed) {
      painter.DrawIcon(*fIcon, 1);
      painter.DrawIcon(*fIcon, 0);
    } else {
      painter.DrawIcon(*fIcon, 0);
    }
  }
  if (hasText && fIcon) {
    // The caption takes what the icon leaves: in a control 76 wide with an icon 16 wide, it starts
    // at 20 and is 56 wide, matching the constructor's sum.
    const VRect place(fIcon->GetWidth() + 4, 0, GetWidth() - fIcon->GetWidth() - 4, GetHeight());
    DrawLookElement(painter, kElementCaption, state, text, &place, nullptr);
  }
}

VFrame* VIconControl::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VIconControl(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VIconControl::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VControl::CopyGeometry(parent, source, value);
  // The source may be any frame; the table and icon are taken over when it is an icon control.
  // Both are shared, not copied.
  if (const auto* control = dynamic_cast<const VIconControl*>(&source)) {
    fTable = control->fTable;
    fIcon = control->fIcon;
  }
}

VDragArea::VDragArea(VFrame* parent) : VControl(parent, 0) {}

void VDragArea::Draw(VPainter& painter) {
  DrawLookElement(painter, kElementGrip, kElementNormal, nullptr, nullptr, nullptr);
}

// The message carries the address of the caller's click, so a receiver must not keep it after
// returning. Any nonzero answer counts as the press being handled.
bool VDragArea::MouseDown(VClic& clic) { return SendMessage(this, kMsgStartDrag, reinterpret_cast<intptr_t>(&clic)); }

int32_t VDragArea::GetCursorIdAt(const VPoint&) { return kGripCursor; }

VFrame* VDragArea::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VDragArea(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}
