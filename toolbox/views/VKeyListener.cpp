/*
 * Paints a label whose enabled or disabled look follows a toggle key, and keeps it current by
 * polling. The constructor takes key code, text and geometry from a template. Draw samples the key
 * and records the result in fShownState, and IdleAll compares a fresh reading with that record and
 * requests a redraw when they differ.
 */
#include "toolbox/views/VKeyListener.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int16_t kKeyListenerFont = 5;

// 'XKLI': the key code, left, top, minimum width and height (longs), then the text at 22.
enum : int32_t { kKeyAt = 0, kLeftAt = 4, kTopAt = 8, kMinWidthAt = 12, kMinHeightAt = 16, kTextAt = 22 };

}  // namespace

VKeyListener::VKeyListener(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                           int32_t commandNumber)
    : VControl(parent, 0) {
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XKLI"), templateId);
  // Without the template fKey stays 0, so Draw paints nothing and IdleAll sees false equal to
  // false and requests no redraw.
  if (!data.IsFound()) {
    SetPosition(0, 0, kRedrawNone);
    SetSize(60, 20, kRedrawNone);
    return;
  }
  fKey = data.GetLong(kKeyAt);
  // The base was given command 0 because the fallback number is known only once the template has
  // been read.
  BindCommand(commandNumber ? commandNumber : fKey);
  VStr<255> text;
  data.GetText(kTextAt, 255, text);
  SetText(text);
  int32_t width = int16_t(data.GetLong(kMinWidthAt));
  int32_t height = int16_t(data.GetLong(kMinHeightAt));
  if (painter) {
    painter->SetFontByNumber(kKeyListenerFont);
    // The template sizes are minimums: a minimum width of 40 with text 55 wide gives 55. Without a
    // painter the minimums stand.
    width = std::max<int32_t>(int16_t(painter->GetTextWidth(text)), width);
    height = std::max<int32_t>(int16_t(painter->GetLineHeight()), height);
  }
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(width, height, kRedrawNone);
}

bool VKeyListener::ReadKeyState() const {
  if (fKey == kKeyCapsLock) return VSystem::IsCapsLockOn();
  if (fKey == kKeyNumLock) return VSystem::IsNumLockOn();
  return false;
}

void VKeyListener::Draw(VPainter& painter) {
  if (fKey != kKeyCapsLock && fKey != kKeyNumLock) return;
  fShownState = ReadKeyState();
  DrawLookElement(painter, kElementToggleKey, fShownState ? kElementNormal : kElementDisabled, GetText(), nullptr,
                  nullptr);
}

// The idle call is not passed on: key listeners have no help tips.
void VKeyListener::IdleAll(bool) {
  if (ReadKeyState() != fShownState) Invalidate(kRedrawLater);
}
