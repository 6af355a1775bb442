/*
 * Presents a native text edit as a frame of the view tree. The frame owns the edit and passes it
 * size, keys, mouse, focus, commands and formats. Changes reach the screen in two steps: Refresh
 * asks the edit whether it needs drawing and invalidates the frame, and Draw later paints the edit
 * through the painter. Outside, options are single bits of a word; inside, they are numbers, and
 * CreationFlags and OptionOfBit must translate them alike. fModified is raised by keys, drops,
 * edit commands and InsertText, but not by SetText.
 */
#include "toolbox/text/VFrameTextEdit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint32_t kVisibleBit = 0x40000;
constexpr uint32_t kLowOptionBits = 0x3FFFF;  // options 1 to 18
constexpr char kMacRomanBullet = char(0xA5);
constexpr int32_t kDefaultSize = 12;

enum : int32_t { kEditUndo = 1, kEditCut = 3, kEditCopy = 4, kEditPaste = 5, kEditClear = 6, kEditSelectAll = 7 };

std::u16string Utf16Of(const VString& text) {
  std::u16string out;
  // VString positions run from 1 to GetLength; a negative length must not reach the size_t
  // conversion, where it would become a huge reserve.
  out.reserve(size_t(std::max(0, text.GetLength())));
  for (int32_t n = 1; n <= text.GetLength(); ++n) out.push_back(text.GetUniChar(n));
  return out;
}

void Assign(VString& text, const std::u16string& chars) {
  text.Empty();
  // Text read from an empty edit is thus empty, not null.
  text.SetNull(false);
  for (char16_t c : chars) text.AppendUniChar(c);
}

uint32_t CreationFlags(uint32_t options) {
  // Places each option at the bit of its own number, matching OptionOfBit: the low eighteen bits
  // move up by one, those above kVisibleBit stay, and kVisibleBit itself is dropped. For example
  // 0x40001 becomes 0x2. The constructor applies visibility separately.
  return ((options & kLowOptionBits) << 1) | (options & ~(kLowOptionBits | kVisibleBit));
}

// A key with one of these characters does not count as a modification in HandleKey, even when the
// edit takes it.
bool IsNavigation(char16_t c) { return c == 1 || c == 4 || c == 11 || c == 12 || (c >= 28 && c <= 31); }

// Dividing by 257 maps 16-bit components exactly onto 8 bits, since 0xFFFF is 255 * 257. Red
// 0xFFFF, green 0x8080 and blue 0 give 0x0080FF, because a COLORREF keeps red in its lowest byte.
COLORREF OfRgb(const TbRGBColor& c) { return COLORREF(c.red / 257) | (COLORREF(c.green / 257) << 8) | (COLORREF(c.blue / 257) << 16); }

}  // namespace

// ---- Drops

VFrameTextEditDropInfo::~VFrameTextEditDropInfo() { delete[] fData; }

void VFrameTextEditDropInfo::SetData(const uint8_t* bytes, int32_t length, int32_t kind) {
  delete[] fData;
  length = std::max(0, length);
  // The two extra zero bytes end both 8-bit and 16-bit text, so GetText can use strlen even when
  // the data came without a terminator. They are not counted in fLength.
  fData = new uint8_t[size_t(length) + 2]();
  if (bytes && length) std::memcpy(fData, bytes, size_t(length));
  fLength = length;
  fKind = kind;
}

void VFrameTextEditDropInfo::GetText(VString& text) const {
  if (!fData) return;
  // With another kind, as with no data, the caller's text is left untouched.
  if (fKind < 1 || fKind > 4) return;
  std::u16string chars;
  if (fKind == 2) {
    // Two bytes make one character, low byte first: 41 00 42 00 reads as "AB". Reading stops at
    // the first zero character, and an odd last byte is ignored.
    for (int32_t i = 0; i + 1 < fLength && (fData[i] | fData[i + 1]); i += 2) chars.push_back(char16_t(fData[i] | (fData[i + 1] << 8)));
  } else {
    // Rich text and 8-bit text are read by a hidden edit of their own, as a drop into it.
    NativeTextEdit reader(RECT{0, 0, 0, 0}, 0x200000 | 0x2, 0, 0);
    // Rich text is passed with its full length, while 8-bit text ends at its first zero byte.
    int32_t length = fKind == 1 ? fLength : int32_t(std::strlen(reinterpret_cast<const char*>(fData)));
    reader.Drop(fData, std::min(length, fLength), fKind == 1 ? 1 : 3, POINT{0, 0});
    reader.GetUniText(chars, 0, -1);
  }
  Assign(text, chars);
}

bool VFrameTextEdit::DropCallback(NativeTextEdit*, const uint8_t* data, int32_t length, int32_t kind, POINT point,
                                  void* owner) {
  auto* frame = static_cast<VFrameTextEdit*>(owner);
  // Without a handler the answer is false, and no drop information is built.
  if (!frame || !frame->dropHandler) return false;
  // The information lives on the stack and frees its copy of the bytes on return, so a handler
  // must copy whatever it wants to keep.
  VFrameTextEditDropInfo info;
  info.SetData(data, length, kind);
  info.SetPosition(frame->CharFromPoint(point.x, point.y));
  return frame->dropHandler(frame, frame, &info, frame->dropHandlerData);
}

// ---- Construction

VFrameTextEdit::VFrameTextEdit(VFrame* parent, uint32_t options, const VShape* shape, const VPoint* margins)
    : VFrame(parent, shape) {
  RECT rect{0, 0, GetWidth(), GetHeight()};
  // The edit must exist before the no-draw scope below, whose constructor already reads and sets
  // an option through it.
  nativeEdit = new NativeTextEdit(rect, CreationFlags(options), margins ? margins->GetX() : 0, margins ? margins->GetY() : 0);
  nativeEdit->SetDropHandler(DropCallback, this);
  // Keeps the first ShowControl from triggering a redraw; the option gets its earlier value back
  // when the constructor ends.
  VNoDrawFrameTextEdit quiet(this);
  nativeEdit->ShowControl(options & kVisibleBit);
}

VFrameTextEdit::~VFrameTextEdit() { delete nativeEdit; }

// The bounds are in the frame's own coordinates, so they start at 0, 0 wherever the frame lies.
// The callers run this after the base class has stored the new size, which is read back here.
void VFrameTextEdit::SyncBounds() { nativeEdit->SetBounds(RECT{0, 0, GetWidth(), GetHeight()}); }

void VFrameTextEdit::Refresh() {
  // TakeInvalidation is called whatever the option says; kTextEditNoRedraw decides just whether
  // the frame is invalidated.
  if (nativeEdit->TakeInvalidation() && !GetOption(kTextEditNoRedraw)) Invalidate(kRedrawNow);
}

void VFrameTextEdit::SetPosition(int32_t x, int32_t y, int16_t mode) {
  VFrame::SetPosition(x, y, mode);
  SyncBounds();
}

void VFrameTextEdit::SetSize(int32_t width, int32_t height, int16_t mode) {
  VFrame::SetSize(width, height, mode);
  SyncBounds();
}

void VFrameTextEdit::DrawInto(HDC dc, const RECT& rect) { nativeEdit->DrawIntoRect(dc, rect, nullptr); }

void VFrameTextEdit::Draw(VPainter& painter) {
  // Taken before painting, and also for a hidden edit, since this draw answers the request that a
  // later Refresh would otherwise find.
  nativeEdit->TakeInvalidation();
  if (!nativeEdit->IsShown()) return;
  // The painter keeps its origin to itself: a window's update draws every frame into one buffer of
  // the window, where this frame lies at the painter's origin, not at the device's corner.
  const int32_t x = painter.GetOriginX(), y = painter.GetOriginY();
  DrawInto(painter.GetDC(), RECT{x, y, x + GetWidth(), y + GetHeight()});
}

// ---- Input

int16_t VFrameTextEdit::HandleKey(VKeySwitch& key) {
  char16_t c = key.GetCharacter();
  int16_t type = key.GetKeyType();
  char16_t mac = key.GetMacChar();
  bool taken = nativeEdit->HandleKey(c, type, key.IsShift(), key.IsCommand());
  // Moving the caret is not a change: both the character and the key type must lie outside the
  // navigation keys, and the edit must have taken the key.
  if (taken && !IsNavigation(mac) && !(type >= kTypeHome && type <= kTypeDown)) fModified = 1;
  Refresh();
  // The key counts as handled even when the edit did not take it.
  return kKeyHandled;
}

// The click's own point stands for the press, so that the edit sees it where the view tree routed it.
bool VFrameTextEdit::MouseDown(VClic& clic) {
  if (!IsFocused()) RequestFocus();
  int32_t x = 0, y = 0;
  GetScreenPosition(&x, &y);
  TbEventRecord event{};
  event.what = kTbMouseDown;
  event.when = clic.GetTicks();
  // The click is relative to the frame and the event is in screen coordinates, so the frame's
  // screen position is added; HandleMouseEvent hands the same position to the edit. The vertical
  // coordinate comes first in a TbPoint.
  event.where = TbPoint{int16_t(y + clic.GetY()), int16_t(x + clic.GetX())};
  event.modifiers = uint16_t((clic.IsShift() ? kTbShiftKey : 0) | (clic.IsCtrl() ? kTbCmdKey : 0));
  // For a single click that the edit takes, this returns only once the button is up, so the
  // release below follows the whole drag.
  HandleMouseEvent(event, clic.GetClickCount());
  event.what = kTbMouseUp;
  event.modifiers = 0;
  HandleMouseEvent(event);
  return true;
}

bool VFrameTextEdit::HandleMouseEvent(const TbEventRecord& event, int16_t clickCount) {
  int32_t x = 0, y = 0;
  GetScreenPosition(&x, &y);
  if (!nativeEdit->HandleMouseEvent(event, POINT{x, y}, clickCount > 1)) return false;
  Refresh();
  // Tracking is for a single press. A release has nothing to track, and a multiple click returns
  // at once, so the drag loop does not touch the selection it made.
  if (event.what != kTbMouseDown || clickCount > 1) return true;
  // The selection follows the mouse while the button is held.
  while (VSystem::IsMouseButtonDown()) {
    // x and y held the frame's screen position until here and now hold the mouse's.
    GetMouseLocation(&x, &y);
    nativeEdit->HandleMouse(WM_MOUSEMOVE, x, y, false, false);
    Refresh();
    // Waits between two looks at the mouse, so the loop does not spin while the button is held.
    HostWaitOneTick();
  }
  return true;
}

void VFrameTextEdit::HandleWheel(VClic& clic) {
  nativeEdit->HandleWheel(clic.GetWheelDelta());
  Refresh();
}

void VFrameTextEdit::LoseFocus(VFrame* newFocus) {
  VFrame::LoseFocus(newFocus);
  // Gives back the transparency that TakeFocus turned off; if it was off before, there is nothing
  // to restore.
  if (savedBackgroundOption) SetOption(kTextEditTransparent, 1);
  nativeEdit->SetActive(false);
  Refresh();
}

void VFrameTextEdit::TakeFocus() {
  VFrame::TakeFocus();
  // The option must be read before it is cleared on the next line. While the frame has the focus,
  // GetOption and GetOptions therefore report the edit as not transparent. This relies on
  // TakeFocus and LoseFocus coming in pairs, as a second TakeFocus in a row would save the cleared
  // value.
  savedBackgroundOption = uint32_t(GetOption(kTextEditTransparent));
  SetOption(kTextEditTransparent, 0);
  nativeEdit->SetActive(true);
  Refresh();
}

void VFrameTextEdit::Idle(bool) {
  nativeEdit->Idle();
  Refresh();
}

intptr_t VFrameTextEdit::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // The edit commands share the Refresh at the end, as Cut, Paste, Undo and Clear do not refresh
  // by themselves. They answer 1 even if nothing changed; a drop answers 0 when it is refused.
  switch (code) {
    case kEditUndo: Undo(); break;
    case kEditCut: Cut(); break;
    case kEditCopy: Copy(); break;
    case kEditPaste: Paste(); break;
    case kEditClear: Clear(); break;
    case kEditSelectAll: SelectAll(); break;
    case kMsgDropText: {
      // Text, or a dropped file's path, goes in where it was dropped, through the owner's handler;
      // rich text keeps its formatting.
      auto* drop = reinterpret_cast<const FrameTextDrop*>(parameter);
      if (!drop || GetOption(kTextEditReadOnly)) return 0;
      // When a drop carries both forms, the rich text wins and the plain text is not looked at.
      if (!drop->richText.empty()) {
        const auto* rtf = reinterpret_cast<const uint8_t*>(drop->richText.data());
        if (!nativeEdit->Drop(rtf, int32_t(drop->richText.size()), kTxDropRichText, POINT{drop->x, drop->y})) return 0;
        fModified = 1;
        break;
      }
      std::vector<uint8_t> bytes;
      bytes.reserve(drop->text.size() * 2);
      // Splits each UTF-16 unit low byte first, so U+00E9 becomes E9 00. No terminator is added,
      // as the length goes with the bytes.
      for (char16_t c : drop->text) bytes.push_back(uint8_t(c)), bytes.push_back(uint8_t(c >> 8));
      if (!nativeEdit->Drop(bytes.data(), int32_t(bytes.size()), kTxDropUnicodeText, POINT{drop->x, drop->y}))
        return 0;
      fModified = 1;
      break;
    }
    default: return VFrame::SendMessage(sender, code, parameter);
  }
  Refresh();
  return 1;
}

int32_t VFrameTextEdit::GetEditState() {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  bool writable = !GetOption(kTextEditReadOnly);
  // Command n of SendMessage is reported in bit n - 1: undo 1, cut 4, copy 8, paste 16, clear 32,
  // select all 64. With a selection and nothing to undo, a writable edit gives 4 + 8 + 16 + 32 +
  // 64 = 124, a read-only one 8 + 64 = 72 and a writable password 16 + 32 + 64 = 112.
  int32_t state = 0;
  if (CanUndo()) state |= 1;
  // A password's selection can be cleared but neither cut nor copied.
  const bool password = GetOption(kTextEditPassword) != 0;
  if (first != last) state |= (writable ? (password ? 0 : 4) | 32 : 0) | (password ? 0 : 8);
  if (writable) state |= 16;
  if (nativeEdit->GetTextLength(3) > 0) state |= 64;
  return state;
}

// ---- Text

std::string MaskedPasswordText(size_t characters) { return std::string(characters, kMacRomanBullet); }

int32_t VFrameTextEdit::GetText(VString& text, int32_t first, int32_t last) {
  std::u16string chars;
  nativeEdit->GetUniText(chars, first, last);
  Assign(text, chars);
  // The result counts UTF-16 units, so a character outside the basic plane counts as two.
  return int32_t(chars.size());
}

void VFrameTextEdit::SetText(const VString& text, int16_t mode) {
  // Any mode but kTextReplaceSelection replaces the whole text. fModified stays as it is, so text
  // set by the program does not pass for an edit.
  nativeEdit->SetUniText(Utf16Of(text), mode == kTextReplaceSelection);
  Refresh();
}

// Cut, Paste, Undo, Redo and Clear raise fModified without asking whether the text really changed.
void VFrameTextEdit::Cut() { nativeEdit->Cut(), fModified = 1; }
void VFrameTextEdit::Copy() { nativeEdit->Copy(); }
void VFrameTextEdit::Paste() { nativeEdit->Paste(), fModified = 1; }
void VFrameTextEdit::Undo() { nativeEdit->Undo(), fModified = 1; }
bool VFrameTextEdit::CanUndo() { return nativeEdit->CanUndo(); }
void VFrameTextEdit::Redo() { nativeEdit->Redo(), fModified = 1; }
bool VFrameTextEdit::CanRedo() { return nativeEdit->CanRedo(); }
void VFrameTextEdit::Clear() { nativeEdit->Clear(), fModified = 1; }

void VFrameTextEdit::InsertText(const std::u16string& text, int32_t position) {
  // An empty selection at position makes the replacement below a pure insertion; the selection
  // there was before is not kept.
  nativeEdit->SetSelectionRange(position, position);
  nativeEdit->SetUniText(text, true);
  fModified = 1;
  Refresh();
}

void VFrameTextEdit::SetActive(bool active) { nativeEdit->SetActive(active); }

// ---- Options

int16_t VFrameTextEdit::OptionOfBit(uint32_t bit) {
  // Zero, a word with several bits and bits above 0x800000 have no option and give 0.
  if (bit == 0 || (bit & (bit - 1)) || bit > 0x800000) return 0;
  int16_t n = 0;
  while ((1u << n) != bit) ++n;
  if (bit == kVisibleBit) return -1;
  // The visible bit sits between the two groups without using a number, so the count goes on
  // without a gap: 0x1 is option 1, 0x20000 is 18 and 0x80000 is 19.
  return bit < kVisibleBit ? int16_t(n + 1) : n;
}

void VFrameTextEdit::SetOption(uint32_t bit, int32_t value) {
  int16_t option = OptionOfBit(bit);
  if (option == 0 || bit == kTextEditNoOption) return;
  if (option < 0) {
    // Visibility is not a numbered option of the edit, hence its own call and a direct Invalidate
    // in place of Refresh.
    nativeEdit->ShowControl(value != 0);
    Invalidate(kRedrawLater);
    return;
  }
  nativeEdit->SetOption(option, value);
  Refresh();
}

int32_t VFrameTextEdit::GetOption(uint32_t bit) const {
  int16_t option = OptionOfBit(bit);
  if (option == 0) return 0;
  if (option < 0) return nativeEdit->IsShown();
  if (bit == kTextEditNoOption) return 1;
  return nativeEdit->GetOption(option);
}

void VFrameTextEdit::SetOptions(uint32_t word) {
  // Bits missing from word are switched off, so this sets the full state rather than adding to it.
  // Each bit goes through SetOption and may refresh; put a VNoDrawFrameTextEdit scope around it to
  // hold redraws back.
  for (uint32_t bit = 1; bit <= 0x800000; bit <<= 1) SetOption(bit, (word & bit) != 0);
}

uint32_t VFrameTextEdit::GetOptions() const {
  uint32_t word = 0;
  for (uint32_t bit = 1; bit <= 0x800000; bit <<= 1)
    if (GetOption(bit)) word |= bit;
  return word;
}

// ---- Formats

namespace {

// Scope 0 is the whole text, any other the selection.
void SetFontOf(NativeTextEdit& edit, int16_t scope, const std::u16string& face, int32_t size, int32_t charSet) {
  if (scope == 0) edit.SetTextFont(face, size, charSet);
  else edit.SetSelectionFont(face, size, charSet);
}

bool FontOf(NativeTextEdit& edit, int16_t scope, std::u16string* face, int32_t* size, int32_t* charSet) {
  return scope == 0 ? edit.GetTextFont(face, size, charSet) : edit.GetSelectionFont(face, size, charSet);
}

}  // namespace

int16_t VFrameTextEdit::GetFontName(std::u16string& name, int16_t scope) {
  return FontOf(*nativeEdit, scope, &name, nullptr, nullptr) ? 1 : 0;
}

int16_t VFrameTextEdit::GetFontSize(int32_t* size, int16_t scope) {
  // *size is also an input: it is the value kept if the edit writes none, so the caller must set
  // it. A size of 0 is reported as kDefaultSize, the size SetFontSize uses for 0.
  int32_t found = *size;
  bool mixed = FontOf(*nativeEdit, scope, nullptr, &found, nullptr);
  *size = found == 0 ? kDefaultSize : found;
  return mixed ? 1 : 0;
}

int16_t VFrameTextEdit::GetEffect(uint32_t effect, int16_t* value, int16_t scope) {
  if (scope != 0 && scope != 1) {
    *value = 0;
    return 0;
  }
  int16_t state = nativeEdit->GetEffect(effect, scope == 0);
  // With a mixed state the result is 1 and *value is left untouched, so callers must check the
  // result before using the value.
  if (state == 2) return 1;
  *value = state;
  return 0;
}

int16_t VFrameTextEdit::GetBold(int16_t* value, int16_t scope) { return GetEffect(CFM_BOLD, value, scope); }
int16_t VFrameTextEdit::GetItalic(int16_t* value, int16_t scope) { return GetEffect(CFM_ITALIC, value, scope); }
int16_t VFrameTextEdit::GetUnderline(int16_t* value, int16_t scope) { return GetEffect(CFM_UNDERLINE, value, scope); }
int16_t VFrameTextEdit::GetStrikeout(int16_t* value, int16_t scope) { return GetEffect(CFM_STRIKEOUT, value, scope); }

void VFrameTextEdit::SetFontName(const std::u16string& name, int16_t scope) {
  SetFontOf(*nativeEdit, scope, name, -1, -1);
  Refresh();
}

void VFrameTextEdit::SetFontNumber(int16_t fontNumber, int16_t scope) {
  unsigned char name[256] = {};
  TbGetFontName(fontNumber, name);
  std::u16string face;
  // The name is a Pascal string: its first byte is the length, at most 255, and the characters
  // start at index 1. Each byte is widened as it stands, without conversion.
  for (int i = 1; i <= name[0]; ++i) face.push_back(char16_t(name[i]));
  SetFontName(face, scope);
  // Choosing any other font switches password display off again. The option has no scope, so it
  // covers the whole edit even when the font was set for the selection alone.
  SetOption(kTextEditPassword, fontNumber == kPasswordFontNumber);
}

int32_t EditorPixelSize(double points, VPainter* painter) {
  const int dpi = painter && painter->GetDC() ? GetDeviceCaps(painter->GetDC(), LOGPIXELSY) : 0;
  // A point is 1/72 inch, and adding 0.5 rounds to the nearest pixel: at 96 dpi, 12 points give 16
  // and 10 points give 13 (13.33). Without a painter, a device context or a usable resolution, 96
  // dpi is assumed.
  return int32_t(points * (dpi > 0 ? dpi : 96) / 72.0 + 0.5);
}

void VFrameTextEdit::SetFontSize(int32_t size, int16_t scope) {
  SetFontOf(*nativeEdit, scope, u"", size == 0 ? kDefaultSize : size, -1);
  Refresh();
}

void VFrameTextEdit::SetCharSet(int16_t charSet, int16_t scope) { SetFontOf(*nativeEdit, scope, u"", -1, charSet); }
void VFrameTextEdit::SetBold(bool on, int16_t scope) { nativeEdit->SetEffect(CFM_BOLD, on, scope == 0), Refresh(); }
void VFrameTextEdit::SetItalic(bool on, int16_t scope) { nativeEdit->SetEffect(CFM_ITALIC, on, scope == 0), Refresh(); }
void VFrameTextEdit::SetUnderline(bool on, int16_t scope) { nativeEdit->SetEffect(CFM_UNDERLINE, on, scope == 0), Refresh(); }
void VFrameTextEdit::SetStrikeout(bool on, int16_t scope) { nativeEdit->SetEffect(CFM_STRIKEOUT, on, scope == 0), Refresh(); }
void VFrameTextEdit::SetTextColor(uint32_t color, int16_t scope) { nativeEdit->SetTextColor(color, scope == 0), Refresh(); }
void VFrameTextEdit::SetTextColor(const TbRGBColor& color, int16_t scope) { SetTextColor(OfRgb(color), scope); }
// Colours the background of characters, within the scope; SetBackgroundColor takes no scope and
// colours the edit's own background.
void VFrameTextEdit::SetBackColor(uint32_t color, int16_t scope) { nativeEdit->SetCharBackColor(color, scope == 0), Refresh(); }
void VFrameTextEdit::SetAutomaticColor(int16_t scope) { nativeEdit->SetAutomaticColor(scope == 0), Refresh(); }
void VFrameTextEdit::SetBackgroundColor(uint32_t color) { nativeEdit->SetBackgroundColor(color), Refresh(); }
void VFrameTextEdit::SetBackgroundColor(const TbRGBColor& color) { SetBackgroundColor(OfRgb(color)); }

void VFrameTextEdit::SetJustification(int16_t kind, bool keepSelection) {
  if (kind < 1 || kind > 3) kind = 0;
  nativeEdit->SetParagraphAlignment(kind, keepSelection);
  // The cache remembers a kind set with keepSelection false. After the other form it is -1, so
  // that the next SetJustificationCached with a valid kind goes through.
  justificationCache = keepSelection ? -1 : kind;
  Refresh();
}

void VFrameTextEdit::SetJustificationCached(int16_t kind, bool keepSelection) {
  // Setting 2 twice reaches the edit once. A call with keepSelection is passed on each time.
  if (kind == justificationCache && !keepSelection) return;
  SetJustification(kind, keepSelection);
}

int16_t VFrameTextEdit::GetJustification() { return nativeEdit->GetParagraphAlignment(); }

// ---- Selection and view

void VFrameTextEdit::SelectAll() { nativeEdit->SelectAllText(), Refresh(); }
void VFrameTextEdit::SetSelection(int32_t first, int32_t last) { nativeEdit->SetSelectionRange(first, last), Refresh(); }
void VFrameTextEdit::GetSelection(int32_t* first, int32_t* last) { nativeEdit->GetSelectionRange(first, last); }
int32_t VFrameTextEdit::CharFromPoint(int32_t x, int32_t y) { return nativeEdit->CharFromPoint(x, y); }
int32_t VFrameTextEdit::GetLineCount() { return nativeEdit->GetLineCount(); }
void VFrameTextEdit::SetMaxLength(int32_t n) { nativeEdit->SetMaxLength(n); }
int32_t VFrameTextEdit::GetMaxLength() const { return nativeEdit->GetMaxLength(); }
void VFrameTextEdit::GetTextExtent(int32_t* width, int32_t* height) { nativeEdit->GetTextExtent(width, height); }
void VFrameTextEdit::ScrollToSelection(bool toEnd) { nativeEdit->ScrollToSelection(toEnd), Refresh(); }

void VFrameTextEdit::ScrollLines(int32_t n, bool keepPosition) {
  if (keepPosition) return;
  nativeEdit->ScrollLines(n);
  Refresh();
}

int32_t VFrameTextEdit::GetHorizontalScroll() {
  int32_t h = 0;
  nativeEdit->GetScrollPosition(&h, nullptr);
  return h;
}

void VFrameTextEdit::SetHorizontalScroll(int32_t h) {
  int32_t v = 0;
  // The edit sets both scroll positions together, so the vertical one is read first and handed
  // back unchanged.
  nativeEdit->GetScrollPosition(nullptr, &v);
  nativeEdit->SetScrollPosition(h, v);
  Refresh();
}

int32_t VFrameTextEdit::FirstVisibleChar() { return nativeEdit->FirstVisibleChar(); }
int32_t VFrameTextEdit::FirstVisibleLine() { return nativeEdit->FirstVisibleLine(); }

VFrameTextEditDropHandler VFrameTextEdit::SetDropHandler(VFrameTextEditDropHandler handler, int32_t data) {
  if (!nativeEdit) return nullptr;
  VFrameTextEditDropHandler previous = dropHandler;
  dropHandler = handler;
  // The data is replaced together with the handler, but only the old handler is returned; whoever
  // wants to put it back must keep its data too. A null handler makes DropCallback answer false.
  dropHandlerData = data;
  return previous;
}

void VFrameTextEdit::SetLinksNeedControl(uint8_t on) { nativeEdit->SetLinksNeedControl(on != 0); }

// ---- No-draw scope

VNoDrawFrameTextEdit::VNoDrawFrameTextEdit(VFrameTextEdit* frame)
    : savedNoDraw(frame->GetOption(kTextEditNoRedraw)), frame(frame) {
  // The value found on entry is kept in savedNoDraw, so scopes can nest: leaving an inner one does
  // not switch redrawing on while an outer one still holds.
  frame->SetOption(kTextEditNoRedraw, 1);
}

// SetOption ends with Refresh, which runs after the option is restored, so invalidation still
// pending is shown if redrawing was on before. The frame must outlive the scope.
VNoDrawFrameTextEdit::~VNoDrawFrameTextEdit() { frame->SetOption(kTextEditNoRedraw, savedNoDraw); }
