// ATextEditView: the field is made in the window's port with the view's bounds, cut to a whole
// number of lines. Enter, Tab, Return and Escape are left to the window, which moves the focus or
// ends its modal loop; the arrows move the caret as the framework's items always did (up to the
// start, down to the end, a beep at either end of the text).
#include "toolbox/dialogs/ATextEditView.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/values/IntlTableData.h"

namespace {

constexpr uint8_t kEnter = 3, kTab = 9, kReturn = 13, kEscape = 27;
constexpr uint8_t kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31;
constexpr int16_t kBeepDuration = 1;

// One byte gives exactly one UTF-16 unit, which Drop and SetText rely on when they cut text by
// bytes. Bytes below 128 stand for themselves, the others are looked up at byte - 128, and one
// beyond the table keeps its own number.
std::u16string FromMacRoman(const uint8_t* text, size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = text[i];
    out.push_back(c < 128 || c - 128 >= kMacRomanToUnicodeCount ? char16_t(c) : char16_t(kMacRomanToUnicode[c - 128]));
  }
  return out;
}

// A character without a Mac Roman form becomes a question mark.
std::string ToMacRoman(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 128) {
      out.push_back(char(c));
      continue;
    }
    char byte = '?';
    // The table is searched backwards from Unicode to byte: a match at position 10 gives byte 138.
    for (int32_t i = 0; i < kMacRomanToUnicodeCount; ++i)
      if (kMacRomanToUnicode[i] == c) byte = char(128 + i);
    // Each UTF-16 unit gives one byte, so the result is as long as the field's text.
    out.push_back(byte);
  }
  return out;
}

}  // namespace

ATextEditView::ATextEditView() {
  fKind = kViewKindEdit;
  fFocusable = 1;
  fFrameStyle = kFrameBevel;
}

ATextEditView::~ATextEditView() = default;

bool ATextEditView::InitFromAttributes(const unsigned char*, const ItemAttributes* attributes) {
  fFace = 0;
  TbPort* port = GetPortOfWindow();
  // Without a port no field is made. The other methods therefore test fEdit before using it.
  if (!port) return false;
  TbPort* saved = TbGetPort();
  TbSetPort(port);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  // The port's text settings are kept and put back after measuring, and that must happen before
  // the saved port returns, since the text calls act on the current port.
  TbGetPortText(port, &font, &size, &face);
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fFace);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  TbSetPort(saved);
  const int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
  // A height of 50 with lines of 16 has 2 left over, so the bottom moves up by 2 and three whole
  // lines remain. The test also keeps a zero line height from being a divisor.
  if (lineHeight > 0) fBounds.bottom = int16_t(fBounds.bottom - (fBounds.bottom - fBounds.top) % lineHeight);
  // The field is made after the cut so that it gets the shortened bounds.
  fEdit = std::make_unique<TbEditField>(port, fBounds);
  if (attributes) {
    fNumber = attributes->number16;
    fFirst = attributes->first;
    fSecond = attributes->second;
  }
  return true;
}

void ATextEditView::DrawContent() {
  if (!fEdit) return;
  TbRGBColor back{};
  TbGetBackColor(&back);
  TbBackColor(kClassicWhite);
  TbEraseRect(&fBounds);
  fEdit->Draw();
  TbRGBBackColor(&back);
}

void ATextEditView::AdjustCursor(TbPoint, uint16_t) {
  const TbCursor* cursor = TbGetCursor(kTextCursorId);
  TbSetCursor(cursor ? cursor : TbArrowCursor());
}

bool ATextEditView::ContainsPoint(TbPoint point) { return fHittable && AView::ContainsPoint(point); }

bool ATextEditView::Idle() {
  // Only the active field gets idle time.
  if (fActive && fEdit) fEdit->Idle();
  return true;
}

void ATextEditView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  if (mouseUp || !fEdit || !fWindow) return;
  fWindow->SetTracking(true);
  fWindow->SetActiveEdit(this);
  fEdit->Activate(true);
  // SetActive selects the whole text, so activation has to come before the click, which then has
  // the last word on the selection.
  fEdit->Click(point, (modifiers & kTbShiftKey) != 0);
}

void ATextEditView::TrackMouse(TbPoint point) {
  if (fEdit) fEdit->Drag(point);
}

void ATextEditView::Drop(AView*, TbPoint, const void* data, int32_t length, uint32_t kind) {
  if (kind != kDragKindText || length <= 0 || !data || !fEdit) return;
  // The room is counted before the selection is cleared, so text about to be replaced still
  // counts. With 32690 characters in the field, a drop of 25 bytes is cut to its first 10.
  const size_t room = size_t(std::max<int32_t>(0, kEditTextLimit - int32_t(fEdit->GetText().size())));
  const std::u16string dropped = FromMacRoman(static_cast<const uint8_t*>(data), std::min(size_t(length), room));
  // Clearing first makes the drop replace the selection, and the insertion point is read only
  // after that.
  fEdit->Clear();
  const int32_t at = fEdit->GetSelectionStart();
  std::u16string text = fEdit->GetText();
  text.insert(size_t(at), dropped);
  fEdit->SetText(text);
  // SetText replaced the whole text, so the caret is set anew behind the dropped part: 3
  // characters dropped at 4 leave it at 7.
  fEdit->SetSelection(at + int32_t(dropped.size()), at + int32_t(dropped.size()));
  Invalidate();
}

// False leaves the key to the window. Every other key counts as handled, even an arrow that only
// beeps.
bool ATextEditView::KeyDown(uint8_t character, uint16_t modifiers) {
  if (!fEdit) return false;
  const int32_t s = fEdit->GetSelectionStart(), e = fEdit->GetSelectionEnd();
  const int32_t n = int32_t(fEdit->GetText().size());
  switch (character) {
    case kEnter:
    case kTab:
    case kReturn:
    case kEscape: return false;
    case kLeftArrow:
      // With a selection the arrow only collapses it to its near end; the caret moves by one
      // character just when nothing is selected.
      if (s != e) fEdit->SetSelection(s, s);
      else if (s < 1) TbSysBeep(kBeepDuration);
      else fEdit->SetSelection(s - 1, s - 1);
      break;
    case kRightArrow:
      if (s != e) fEdit->SetSelection(e, e);
      else if (e >= n) TbSysBeep(kBeepDuration);
      else fEdit->SetSelection(e + 1, e + 1);
      break;
    case kUpArrow: fEdit->SetSelection(0, 0); break;
    case kDownArrow: fEdit->SetSelection(n, n); break;
    default: {
      // The clip is narrowed before the field handles the key, so that drawing done there stays
      // within the view.
      TbClipRect(&fBounds);
      const std::u16string typed = FromMacRoman(&character, 1);
      // One byte always converts to one unit, so typed[0] exists. The command key's bit is taken
      // out before the field sees the modifiers.
      fEdit->Key(typed[0], 0, uint16_t(modifiers & ~kTbCmdKey));
      break;
    }
  }
  Invalidate();
  return true;
}

// True means the command was taken, not that text changed: the edit commands answer so even
// without a field.
bool ATextEditView::Cut() {
  if (fEdit) fEdit->Cut();
  Invalidate();
  return true;
}

bool ATextEditView::Copy() {
  // Copying leaves the text as it was, so nothing is invalidated.
  if (fEdit) fEdit->Copy();
  return true;
}

bool ATextEditView::Paste() {
  if (fEdit) fEdit->Paste();
  Invalidate();
  return true;
}

bool ATextEditView::Clear() {
  if (fEdit) fEdit->Clear();
  Invalidate();
  return true;
}

bool ATextEditView::SelectAll() {
  if (fEdit) fEdit->SetSelection(0, kEditTextLimit);
  Invalidate();
  return true;
}

// The window's edit commands reach the view as negative command codes.
bool ATextEditView::DoCommand(int32_t code, intptr_t, intptr_t) {
  switch (code) {
    case kEditCommandCut: return Cut();
    case kEditCommandCopy: return Copy();
    case kEditCommandPaste: return Paste();
    case kEditCommandClear: return Clear();
    case kEditCommandSelectAll: return SelectAll();
    default: return false;
  }
}

void ATextEditView::SetEnabled(bool enabled, bool redraw) {
  // The focus moves on while the view still counts as enabled and active, so a disabled field does
  // not keep it.
  if (fActive && !enabled && fWindow) fWindow->FocusNext();
  fEnabled = enabled ? 1 : 0;
  if (redraw) Invalidate();
}

void ATextEditView::SetBounds(const TbRect& rect, bool redraw) {
  // The field follows the view's rectangle as given; the cut to whole lines is made only in
  // InitFromAttributes.
  if (fEdit) fEdit->SetRect(rect);
  AView::SetBounds(rect, redraw);
}

void ATextEditView::SetText(const unsigned char* text) {
  // Null leaves the old text in place, while an empty string empties the field.
  if (!text || !fEdit) return;
  const size_t length = std::min(std::strlen(reinterpret_cast<const char*>(text)), size_t(kEditTextLimit));
  fEdit->SetText(FromMacRoman(text, length));
  Invalidate();
}

std::string ATextEditView::GetText() const { return fEdit ? ToMacRoman(fEdit->GetText()) : std::string(); }

void ATextEditView::FocusChanged(bool focused) {
  // An item that is not the active one ignores the change of focus.
  if (fActive && fEdit) fEdit->Activate(focused);
}

void ATextEditView::SetActive(bool active) {
  fActive = active ? 1 : 0;
  if (!fEdit) return;
  fEdit->Activate(active);
  // The whole text is selected on activation, so typing replaces it. Click relies on this coming
  // before its own selection.
  if (active) fEdit->SetSelection(0, kEditTextLimit);
}
