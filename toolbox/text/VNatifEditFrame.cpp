#include "toolbox/text/VNatifEditFrame.h"

#include <climits>
#include <cstdlib>

#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/text/VInputFilter.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kEditFont = 5;
constexpr int32_t kInset = 2;
constexpr uint64_t kPassWait = 1000000000ull / 60;

enum : int16_t {  // the toolbox's key types the editor turns into the field's keys
  kTypeReturn = 13,
  kTypeHome = 138,
  kTypeEnd = 139,
  kTypeLeft = 142,
  kTypeRight = 143,
  kTypeBackspace = 149,
  kTypeForwardDelete = 150,
  kTypeEnter = 152,
  kTypeEscape = 153,
  kTypeTab = 9,
};
enum : uint8_t { kCodeLeft = 0x7B, kCodeRight = 0x7C, kCodeHome = 0x73, kCodeEnd = 0x77, kCodeDelete = 0x75 };

std::u16string Utf16Of(const VString& text) {
  std::u16string out;
  for (int32_t n = 1; n <= text.GetLength(); ++n) out.push_back(text.GetUniChar(n));
  return out;
}

void FromUtf16(VString& text, const std::u16string& chars, size_t count) {
  text.Empty();
  text.SetNull(false);
  for (size_t i = 0; i < count && i < chars.size(); ++i) text.AppendUniChar(chars[i]);
}

}  // namespace

VEditFrame* NewNatifEditFrame(VFrame* parent, const VRect& rect) { return new VNatifEditFrame(parent, &rect); }

VNatifEditFrame::VNatifEditFrame(VFrame* parent, const VShape* shape)
    : VEditFrame(parent, shape), fField(nullptr, TbRect{0, 0, 0, 0}) {}

VNatifEditFrame::~VNatifEditFrame() {
  if (fOwnsFilter) delete fFilter;
}

bool VNatifEditFrame::Filter(void* data, const std::u16string&, int32_t position, char16_t character) {
  const auto* self = static_cast<const VNatifEditFrame*>(data);
  return !self->fFilter || self->fFilter->Accepts(position, character);
}

void VNatifEditFrame::SetInputFilter(VObject* filter, bool owned) {
  if (fOwnsFilter && fFilter != filter) delete fFilter;
  fFilter = dynamic_cast<VInputFilter*>(filter);
  fOwnsFilter = owned && fFilter;
  fField.SetFilter(fFilter ? Filter : nullptr, this);
}

void VNatifEditFrame::SetText(const VString& text) {
  std::u16string chars;
  for (char16_t c : Utf16Of(text))
    if (!fFilter || fFilter->Accepts(int32_t(chars.size()), c)) chars.push_back(c);
  fField.SetText(chars);
  Invalidate(kRedrawLater);
}

void VNatifEditFrame::GetText(VString& text) const { FromUtf16(text, fField.GetText(), fField.GetText().size()); }

void VNatifEditFrame::SetModified(bool modified) {
  fModified = modified;
  if (!modified) fField.SetChanged(false);
}

void VNatifEditFrame::SelectAll() {
  fField.SelectAll();
  Invalidate(kRedrawLater);
}

void VNatifEditFrame::TakeFocus() {
  fField.Activate(true);
  Invalidate(kRedrawLater);
}

void VNatifEditFrame::LoseFocus(VFrame*) {
  fField.Activate(false);
  Invalidate(kRedrawLater);
}

void VNatifEditFrame::Idle(bool) {
  if (fField.BlinkCaret()) Invalidate(kRedrawNow);
}

bool VNatifEditFrame::AcceptsScrapKind(TbTypeCode kind) { return kind == TbFourCC("TEXT"); }

int32_t VNatifEditFrame::XOfOffset(VPainter& painter, int32_t offset) const {
  VText prefix;
  FromUtf16(prefix, fField.GetText(), size_t(offset < 0 ? 0 : offset));
  return kInset + int32_t(painter.GetTextWidth(prefix));
}

int32_t VNatifEditFrame::OffsetAtX(VPainter& painter, int32_t x) const {
  int32_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (int32_t offset = 0; offset <= int32_t(fField.GetText().size()); ++offset) {
    const int32_t distance = std::abs(XOfOffset(painter, offset) - x);
    if (distance < bestDistance) {
      best = offset;
      bestDistance = distance;
    }
  }
  return best;
}

void VNatifEditFrame::Draw(VPainter& painter) {
  painter.SetFontByNumber(kEditFont);
  painter.SetBackColor(0);
  painter.EraseRectCoords(0, 0, GetWidth(), GetHeight());
  VText text;
  GetText(text);
  const int32_t baseline = (GetHeight() + painter.GetFontHeight()) / 2 - 2;
  painter.SetTextColor(10);
  painter.MovePenTo(kInset, baseline, true);
  painter.DrawString(text);
  const int32_t start = fField.GetSelectionStart();
  const int32_t end = fField.GetSelectionEnd();
  if (fField.IsActive() && start != end) {
    const int32_t left = XOfOffset(painter, start);
    painter.InvertRectCoords(left, 1, XOfOffset(painter, end) - left, GetHeight() - 2);
  }
  if (fField.IsCaretShown()) {
    const int32_t x = XOfOffset(painter, start);
    painter.SetLineColor(10);
    painter.DrawLineCoords(x, 1, x, GetHeight() - 2);
  }
}

// The press places the caret (Shift extends the selection); the mouse then selects while it is
// held. The first pass runs even when the button is up already.
bool VNatifEditFrame::MouseDown(VClic& clic) {
  VPainter* painter = GetPainter();
  if (!painter) return true;
  painter->SetFontByNumber(kEditFont);
  fField.ClickAtOffset(OffsetAtX(*painter, clic.GetX()), clic.IsShift());
  ReleasePainter();
  Invalidate(kRedrawNow);
  int32_t last = fField.GetSelectionEnd();
  do {
    int32_t x = 0;
    int32_t y = 0;
    GetMouseLocation(&x, &y);
    if (VPainter* measuring = GetPainter()) {
      measuring->SetFontByNumber(kEditFont);
      const int32_t at = OffsetAtX(*measuring, x);
      ReleasePainter();
      if (at != last) {
        fField.DragToOffset(at);
        last = at;
        Invalidate(kRedrawNow);
      }
    }
    HostWaitForDescriptors(kPassWait);
  } while (VSystem::IsMouseButtonDown());
  return true;
}

int16_t VNatifEditFrame::HandleKey(VKeySwitch& key) {
  uint16_t modifiers = 0;
  if (key.IsCommand()) modifiers |= kTbCmdKey;
  if (key.IsShift()) modifiers |= kTbShiftKey;
  char16_t character = key.GetCharacter();
  uint8_t code = 0;
  switch (key.GetKeyType()) {
    case kTypeReturn:
    case kTypeEnter: return kKeyHandled;  // the box commits
    case kTypeEscape:
    case kTypeTab: return kKeyNotHandled;
    case kTypeHome: code = kCodeHome; break;
    case kTypeEnd: code = kCodeEnd; break;
    case kTypeLeft: code = kCodeLeft; break;
    case kTypeRight: code = kCodeRight; break;
    case kTypeForwardDelete: code = kCodeDelete; break;
    case kTypeBackspace: character = 8; break;
    default:
      if (character == 0 && key.GetKeyType() > 0 && key.GetKeyType() < 128) character = char16_t(key.GetKeyType());
      break;
  }
  if (character == 0 && code == 0) return kKeyNotHandled;
  const bool used = fField.Key(character, code, modifiers);
  if (!used) return kKeyNotHandled;
  Invalidate(kRedrawNow);
  return kKeyHandled;
}
