/*
 * Drives windowless text services by turning method calls into rich-edit messages. Messages leave
 * through Send, which answers 0 when there is no host; the remaining work goes straight to the
 * host object. The constructor makes the host, gives it a font and a length limit, then applies
 * the creation flags through SetOption, whose stored values later steer key handling and redraw.
 * Character formats are built in an empty CHARFORMAT2W whose mask names the attributes meant, then
 * applied by SetCharFormat. Keys, clicks and drops come in from the caller, and drops go to the
 * owner's handler before the text takes them.
 */
#include "toolbox/text/NativeTextEdit.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostSystemParameters.h"

#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/TextKeyTypes.h"

namespace {

constexpr char16_t kFunctionKeyChar = 16;
enum : int16_t {  // the options, as numbered by the text-edit frame
  kOptionMultiLine = 1,
  kOptionVerticalBar = 2,
  kOptionAutoVScroll = 3,
  kOptionHorizontalBar = 4,
  kOptionAutoHScroll = 5,
  kOptionLeftScrollBar = 6,
  kOptionTransparent = 7,
  kOptionWantReturn = 8,
  kOptionRightToLeft = 9,
  kOptionPassword = 10,
  kOptionReadOnly = 11,
  kOptionSunken = 12,
  kOptionNoHideSelection = 15,
  kOptionEnabled = 18,
  kOptionWordWrap = 19,
  kOptionRichText = 21,
  kOptionDragDrop = 22,
  kOptionNoRedraw = 23,
  // The highest option number, not the number of names above. fStored has 24 entries so that a
  // number from 1 to 23 indexes it directly.
  kOptionCount = 23,
};


constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kPointsPerInch = 72;
// The cap that GetTextLength puts on its answer for kind 4; it does not limit the text itself.
constexpr int32_t kLengthLimitOfKind4 = 32000;
constexpr char kStartingFace[] = "Arial";
constexpr int32_t kStartingPoints = 10;
constexpr uint8_t kOutStrokePrecision = 3, kClipStrokePrecision = 2, kVariablePitch = 2;

// Falls back to 72 when no screen context or resolution is to be had, which makes a point one
// pixel and keeps the divisor in the later MulDiv calls above zero.
int32_t ScreenPixelsPerInchY() {
  HDC dc = GetDC(nullptr);
  const int32_t perInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  return perInch > 0 ? perInch : kPointsPerInch;
}

// The creation order of the options that the flags set.
constexpr int16_t kCreationOrder[] = {9, 20, 1, 19, 8, 22, 11, 23, 2, 3, 4, 5, 6, 7, 10, 12, 13, 15, 16, 17, 18, 21};

// cbSize tells the services which version of the structure they are given, so it must be set
// before a format is sent or asked for. The zero mask means that no attribute is touched until a
// caller adds its bit.
CHARFORMAT2W EmptyFormat() {
  CHARFORMAT2W f{};
  f.cbSize = sizeof f;
  return f;
}

}  // namespace

NativeTextEdit::NativeTextEdit(const RECT& rect, uint32_t flags, int32_t leftInset, int32_t rightInset) {
  // The host is given this pointer as the owner, which HostNotify casts back to a NativeTextEdit.
  fHost = CTxtWinHost::CreateHost(rect, 0, HostNotify, this);
  if (!fHost) return;
  SetStartingFont();
  Send(EM_EXLIMITTEXT, 0, fMaxLength);
  // Option n sits at bit n, so flags of 0x6 turn on options 1 and 2. Option 1 comes before 2, 3
  // and 4 in the order because SetOption refuses those while it is off; with flags of 0x4 alone,
  // option 2 gets a 4, which is ignored here, and stays off.
  for (int16_t option : kCreationOrder) SetOption(option, (flags >> option) & 1);
  if (fStored[kOptionMultiLine] && (leftInset || rightInset)) SetHorizontalInsets(POINT{leftInset, rightInset});
  // Setting up may already have marked the edit for drawing. Clearing the mark last lets
  // TakeInvalidation report only what happens after construction.
  fHost->SetInvalidated(false);
}

NativeTextEdit::~NativeTextEdit() {
  // The host goes first because it was handed the font with WM_SETFONT, a message that leaves the
  // font's ownership with the sender. The font must outlive its user.
  delete fHost;
  if (fFont) DeleteObject(fFont);
}

// The edit starts in Arial at 10 points: the font becomes the host's default, and the whole text
// takes its face, character set and size.
void NativeTextEdit::SetStartingFont() {
  const int32_t perInch = ScreenPixelsPerInchY();
  LOGFONTA description{};
  // At 96 pixels an inch, 10 points give 10 * 96 / 72 = 13.3, rounded to 13 pixels.
  description.lfHeight = MulDiv(kStartingPoints, perInch, kPointsPerInch);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = kOutStrokePrecision;
  description.lfClipPrecision = kClipStrokePrecision;
  description.lfPitchAndFamily = kVariablePitch | FF_SWISS;
  // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated.
  std::strncpy(description.lfFaceName, kStartingFace, LF_FACESIZE - 1);
  fFont = CreateFontIndirectA(&description);
  // Without the font the edit still works, but keeps the host's own default format.
  if (!fFont) return;
  Send(WM_SETFONT, reinterpret_cast<TxParam>(fFont));
  CHARFORMAT2W f = EmptyFormat();
  f.dwMask = CFM_FACE | CFM_CHARSET | CFM_SIZE;
  // The face is plain ASCII, so each char widens to one UTF-16 unit. The bound leaves the last
  // element zero as the terminator.
  for (size_t i = 0; kStartingFace[i] && i + 1 < std::size(f.szFaceName); ++i) f.szFaceName[i] = char16_t(kStartingFace[i]);
  f.bCharSet = description.lfCharSet;
  // Turns the rounded pixel height back into points and then twips: 13 pixels at 96 an inch give
  // 9.75, rounded to 10 points, or 200 twips.
  f.yHeight = MulDiv(description.lfHeight, kPointsPerInch, perInch) * kTwipsPerPoint;
  SetCharFormat(f, true);
}

// A missing host answers 0, so the wrappers below need no check of their own: lengths come back as
// 0 and CanUndo as false.
intptr_t NativeTextEdit::Send(uint32_t message, TxParam wParam, TxParam lParam) {
  return fHost ? fHost->ControlMessage(message, wParam, lParam) : 0;
}

// Answers 0 when the drop handler took the data and 1 when there is no handler or it declined.
// Drop calls this directly and depends on that sense. Other codes, or a notice without data, get 0
// and never reach the handler.
intptr_t NativeTextEdit::HostNotify(uint32_t code, void* data, void* owner) {
  auto* self = static_cast<NativeTextEdit*>(owner);
  if (code != EN_DROPFILES || !data) return 0;
  auto* drop = static_cast<TxDropNotice*>(data);
  return self->fDropHandler && self->fDropHandler(self, drop->data, drop->length, drop->kind, drop->point, self->fDropData) ? 0 : 1;
}

int16_t NativeTextEdit::SetOption(int16_t option, int32_t value) {
  if (option < 1 || option > kOptionCount) return 1;
  bool on = value != 0;
  bool needsMultiLine = option == kOptionVerticalBar || option == kOptionAutoVScroll || option == kOptionHorizontalBar;
  // Only switching on is refused; switching one of these off is accepted in a single-line edit
  // too. The check comes before the store, so a refused call leaves the old value.
  if (needsMultiLine && on && !fStored[kOptionMultiLine]) return 4;
  // Keeps the value as given rather than as 0 or 1, and does so before the host check, so the
  // setting is remembered even without a host.
  fStored[option] = uint32_t(value);
  if (!fHost) return 0;
  switch (option) {
    case kOptionMultiLine:
      if (!on) {
        // Options 2, 3 and 4 may not stay on without option 1, so their stored values and the
        // host's state are cleared together. Turning option 1 on again does not bring them back.
        fStored[kOptionVerticalBar] = fStored[kOptionAutoVScroll] = fStored[kOptionHorizontalBar] = 0;
        fHost->SetVerticalScrollBar(false);
        fHost->SetHorizontalScrollBar(false);
        Send(EM_SETOPTIONS, ECOOP_AND, ~ECO_AUTOVSCROLL);
      }
      fHost->SetMultiLine(on);
      break;
    case kOptionVerticalBar: fHost->SetVerticalScrollBar(on); break;
    case kOptionHorizontalBar: fHost->SetHorizontalScrollBar(on); break;
    case kOptionLeftScrollBar: fHost->SetLeftScrollBar(on); break;
    case kOptionRightToLeft: fHost->SetRightToLeft(on); break;
    case kOptionDragDrop: fHost->SetDragDrop(on); break;
    case kOptionTransparent: fHost->SetTransparent(on); break;
    case kOptionPassword: fHost->SetPassword(on); break;
    case kOptionReadOnly: fHost->SetReadOnly(on); break;
    case kOptionSunken: fHost->SetSunkenBorder(on); break;
    // The option says to keep the selection visible while the host's setting says to hide it,
    // hence the inversion. Option 23 is inverted in the same way for WM_SETREDRAW.
    case kOptionNoHideSelection: fHost->SetHideSelection(!on); break;
    case kOptionWordWrap: fHost->SetWordWrap(on); break;
    case kOptionRichText: fHost->SetRichText(on); break;
    case kOptionNoRedraw: Send(WM_SETREDRAW, !on); break;
    // EM_SETOPTIONS combines its value with the current options: OR with the bit adds it, AND with
    // the complement removes it, and the other bits stay as they are in both cases.
    case kOptionAutoVScroll: Send(EM_SETOPTIONS, on ? ECOOP_OR : ECOOP_AND, on ? ECO_AUTOVSCROLL : ~ECO_AUTOVSCROLL); break;
    case kOptionAutoHScroll: Send(EM_SETOPTIONS, on ? ECOOP_OR : ECOOP_AND, on ? ECO_AUTOHSCROLL : ~ECO_AUTOHSCROLL); break;
    case kOptionWantReturn: Send(EM_SETOPTIONS, on ? ECOOP_OR : ECOOP_AND, on ? ECO_WANTRETURN : ~ECO_WANTRETURN); break;
    // The remaining numbers have no host setting and are only stored. Option 18 is one of them:
    // HandleKey reads it to decide whether keys are accepted.
    default: break;
  }
  return 0;
}

int32_t NativeTextEdit::GetOption(int16_t option) const {
  if (option < 1 || option > kOptionCount) return 1;
  // The window style's options answer their bits.
  if (fHost) {
    // These answers are masked style bits, not 0 or 1: a vertical scroll bar gives WS_VSCROLL,
    // 0x200000. Compare them with zero, not with 1. Without a host the stored value is answered
    // instead.
    switch (option) {
      case kOptionVerticalBar: return int32_t(fHost->GetStyle() & WS_VSCROLL);
      case kOptionHorizontalBar: return int32_t(fHost->GetStyle() & WS_HSCROLL);
      case kOptionLeftScrollBar: return int32_t(fHost->GetExStyle() & WS_EX_LEFTSCROLLBAR);
      case kOptionRightToLeft: return int32_t(fHost->GetExStyle() & (WS_EX_RIGHT | WS_EX_RTLREADING));
      default: break;
    }
  }
  return int32_t(fStored[option]);
}

// Kind 1 measures the text as RTF, kind 2 in bytes, kind 3 in characters and kind 4 in characters
// up to 32000. For the text "abc", kind 2 gives 6 and kinds 3 and 4 give 3. Other kinds give 0.
int32_t NativeTextEdit::GetTextLength(int16_t kind) {
  GETTEXTLENGTHEX bytes{GTL_NUMBYTES, kCodePageUtf16}, chars{GTL_DEFAULT, kCodePageUtf16};
  switch (kind) {
    case 1: {
      // The callback throws the RTF away but reports each block as fully written, which keeps the
      // stream going to its end. The message's result is then the total size, with no buffer
      // needed.
      EDITSTREAM counting{0, 0, [](intptr_t, uint8_t*, int32_t count, int32_t* done) -> uint32_t {
                            *done = count;
                            return 0;
                          }};
      return int32_t(Send(EM_STREAMOUT, SF_RTF, TxParam(&counting)));
    }
    case 2: return int32_t(Send(EM_GETTEXTLENGTHEX, TxParam(&bytes)));
    case 3: return int32_t(Send(EM_GETTEXTLENGTHEX, TxParam(&chars)));
    case 4: return std::min<int32_t>(kLengthLimitOfKind4, int32_t(Send(EM_GETTEXTLENGTHEX, TxParam(&chars))));
    default: return 0;
  }
}

// Both ends are included: 2 to 4 gives three characters. A negative end means up to the end of the
// text, and an end before start gives an empty string.
void NativeTextEdit::GetUniText(std::u16string& text, int32_t start, int32_t end) {
  int32_t length = GetTextLength(3);
  // One unit more than the text, for the terminator that EM_GETTEXTEX writes. The request states
  // the buffer's size in bytes, hence the doubling.
  std::u16string whole(size_t(length) + 1, u'\0');
  GETTEXTEX request{uint32_t(whole.size() * 2), GT_DEFAULT, kCodePageUtf16};
  // Cuts the buffer to the number of characters actually copied, which also drops the terminator.
  whole.resize(size_t(std::max<intptr_t>(0, Send(EM_GETTEXTEX, TxParam(&request), TxParam(whole.data())))));
  // A start past the end becomes the end, so substr yields an empty string instead of throwing.
  start = std::clamp(start, 0, int32_t(whole.size()));
  size_t count = end < 0 ? whole.size() - size_t(start) : std::min(whole.size() - size_t(start), size_t(std::max(0, end - start + 1)));
  text = whole.substr(size_t(start), count);
}

// A whole text set by the program starts the history again: there is nothing before it to undo. A
// selection replaced is an edit that can be undone.
void NativeTextEdit::SetUniText(const std::u16string& text, bool selectionOnly) {
  SETTEXTEX request{selectionOnly ? uint32_t(ST_KEEPUNDO | ST_SELECTION) : 0u, kCodePageUtf16};
  // The text is passed as a terminated string, so it ends at the first null character it contains.
  Send(EM_SETTEXTEX, TxParam(&request), TxParam(text.c_str()));
}

// Empties the whole text and, with flags of 0, its undo history. Clear removes only the selection.
void NativeTextEdit::ClearText() {
  SETTEXTEX request{0, kCodePageUtf16};
  Send(EM_SETTEXTEX, TxParam(&request), TxParam(u""));
}

void NativeTextEdit::SetSelectionRange(int32_t start, int32_t end) { Send(EM_SETSEL, start, end); }

// The end is one past the last selected character, unlike the end GetUniText takes: a selection of
// 2 to 5 is the text from 2 to 4. Either pointer may be null.
void NativeTextEdit::GetSelectionRange(int32_t* start, int32_t* end) {
  CHARRANGE range{};
  Send(EM_EXGETSEL, 0, TxParam(&range));
  if (start) *start = range.cpMin;
  if (end) *end = range.cpMax;
}

void NativeTextEdit::Cut() { Send(WM_CUT); }
void NativeTextEdit::Copy() { Send(WM_COPY); }
void NativeTextEdit::Paste() { Send(WM_PASTE); }
void NativeTextEdit::Clear() { Send(WM_CLEAR); }
void NativeTextEdit::Undo() { Send(EM_UNDO); }
void NativeTextEdit::Redo() { Send(EM_REDO); }
bool NativeTextEdit::CanUndo() { return Send(EM_CANUNDO) != 0; }
bool NativeTextEdit::CanRedo() { return Send(EM_CANREDO) != 0; }

int32_t NativeTextEdit::CharFromPoint(int32_t x, int32_t y) {
  POINT point{x, y};
  // Rich-edit services take a pointer to the point and answer a character index, whereas a plain
  // edit control packs both coordinates into lParam.
  return int32_t(Send(EM_CHARFROMPOS, 0, TxParam(&point)));
}

int32_t NativeTextEdit::FirstVisibleChar() {
  RECT r{};
  Send(EM_GETRECT, 0, TxParam(&r));
  return CharFromPoint(r.left, r.top);
}

int32_t NativeTextEdit::FirstVisibleLine() { return int32_t(Send(EM_GETFIRSTVISIBLELINE)); }

int32_t NativeTextEdit::GetLineCount() { return int32_t(Send(EM_GETLINECOUNT)); }

// A positive count moves towards the start of the text. EM_LINESCROLL counts the other way, so 3
// is sent as -3.
void NativeTextEdit::ScrollLines(int32_t lines) { Send(EM_LINESCROLL, 0, -lines); }

void NativeTextEdit::GetScrollPosition(int32_t* h, int32_t* v) {
  POINT point{};
  Send(EM_GETSCROLLPOS, 0, TxParam(&point));
  if (h) *h = point.x;
  if (v) *v = point.y;
}

void NativeTextEdit::SetScrollPosition(int32_t h, int32_t v) {
  POINT point{h, v};
  Send(EM_SETSCROLLPOS, 0, TxParam(&point));
}

void NativeTextEdit::ScrollToSelection(bool atEnd) {
  int32_t start = 0, end = 0;
  GetSelectionRange(&start, &end);
  Send(EM_LINESCROLL, 0, -int32_t(Send(EM_GETLINECOUNT)));
  Send(EM_LINESCROLL, 0, Send(EM_EXLINEFROMCHAR, 0, atEnd ? end : start));
}

void NativeTextEdit::SetCharFormat(const CHARFORMAT2W& format, bool whole) {
  Send(EM_SETCHARFORMAT, whole ? SCF_ALL : SCF_SELECTION, TxParam(&format));
}

void NativeTextEdit::GetRangeFormat(int32_t start, int32_t end, CHARFORMAT2W& format) {
  int32_t first = 0, last = 0;
  GetSelectionRange(&first, &last);
  // Drawing is held so that the passing selection does not scroll the view.
  const bool drawing = fStored[kOptionNoRedraw] == 0;
  if (drawing) Send(WM_SETREDRAW, 0);
  Send(EM_SETSEL, start, end);
  format = EmptyFormat();
  Send(EM_GETCHARFORMAT, SCF_SELECTION, TxParam(&format));
  // The user's selection is put back while drawing is still held, so the temporary one is never
  // shown.
  Send(EM_SETSEL, first, last);
  if (drawing) Send(WM_SETREDRAW, 1);
}

void NativeTextEdit::SetRangeFormat(int32_t start, int32_t end, const CHARFORMAT2W& format) {
  int32_t first = 0, last = 0;
  GetSelectionRange(&first, &last);
  const bool drawing = fStored[kOptionNoRedraw] == 0;
  if (drawing) Send(WM_SETREDRAW, 0);
  Send(EM_SETSEL, start, end);
  // The selection is the only range the message can be aimed at short of the whole text, so the
  // range is selected, formatted and then given up for the user's selection.
  SetCharFormat(format, false);
  Send(EM_SETSEL, first, last);
  if (drawing) Send(WM_SETREDRAW, 1);
}

// Only the bits in effect are named in the mask, so turning bold off leaves italic and the rest
// untouched.
void NativeTextEdit::SetEffect(uint32_t effect, bool on, bool whole) {
  CHARFORMAT2W f = EmptyFormat();
  f.dwMask = effect;
  f.dwEffects = on ? effect : 0;
  SetCharFormat(f, whole);
}

int16_t NativeTextEdit::GetEffect(uint32_t effect, bool whole) {
  int32_t start = 0, end = 0;
  if (whole) GetSelectionRange(&start, &end), Send(EM_SETSEL, 0, -1);
  CHARFORMAT2W f = EmptyFormat();
  Send(EM_GETCHARFORMAT, SCF_SELECTION, TxParam(&f));
  if (whole) Send(EM_SETSEL, start, end);
  // The services leave an attribute out of the mask when it varies within the selection, so text
  // that is partly bold answers 2 for bold.
  if (!(f.dwMask & effect)) return 2;
  return (f.dwEffects & effect) ? 1 : 0;
}

void NativeTextEdit::SetTextColor(COLORREF color, bool whole) {
  CHARFORMAT2W f = EmptyFormat();
  f.dwMask = CFM_COLOR;
  // dwEffects stays 0, which also switches the automatic colour off. That effect falls under the
  // same mask bit and would make the services ignore crTextColor.
  f.crTextColor = color;
  SetCharFormat(f, whole);
}

void NativeTextEdit::SetAutomaticColor(bool whole) {
  CHARFORMAT2W f = EmptyFormat();
  f.dwMask = CFM_COLOR;
  f.dwEffects = CFE_AUTOCOLOR;
  SetCharFormat(f, whole);
}

void NativeTextEdit::SetCharBackColor(COLORREF color, bool whole) {
  CHARFORMAT2W f = EmptyFormat();
  f.dwMask = CFM_BACKCOLOR;
  f.crBackColor = color;
  SetCharFormat(f, whole);
}

void NativeTextEdit::SetFont(const std::u16string& face, int32_t size, int32_t charSet, bool whole) {
  CHARFORMAT2W f = EmptyFormat();
  if (!face.empty()) {
    f.dwMask |= CFM_FACE;
    // At most 31 units are copied into the zeroed 32-unit array, which keeps the terminator.
    std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), f.szFaceName);
  }
  // yHeight is in twips: 12 points become 240. A size of 0 or less leaves the present size alone.
  if (size > 0) f.dwMask |= CFM_SIZE, f.yHeight = size * kTwipsPerPoint;
  // 0 is a real character set (ANSI), so only negative values mean that none was asked for.
  if (charSet >= 0) f.dwMask |= CFM_CHARSET, f.bCharSet = uint8_t(charSet);
  if (f.dwMask) SetCharFormat(f, whole);
}

bool NativeTextEdit::GetFont(std::u16string* face, int32_t* size, int32_t* charSet, bool whole) {
  int32_t start = 0, end = 0;
  if (whole) GetSelectionRange(&start, &end), Send(EM_SETSEL, 0, -1);
  CHARFORMAT2W f = EmptyFormat();
  Send(EM_GETCHARFORMAT, SCF_SELECTION, TxParam(&f));
  if (whole) Send(EM_SETSEL, start, end);
  bool mixed = false;
  // A null pointer means the attribute is not asked for and cannot make the answer mixed. One that
  // varies sets mixed and leaves the caller's variable as it was.
  if (face) (f.dwMask & CFM_FACE) ? void(face->assign(f.szFaceName, std::find(f.szFaceName, f.szFaceName + 32, u'\0'))) : void(mixed = true);
  // The division drops fractions: 10.5 points, stored as 210 twips, are reported as 10.
  if (size) (f.dwMask & CFM_SIZE) ? void(*size = f.yHeight / kTwipsPerPoint) : void(mixed = true);
  if (charSet) (f.dwMask & CFM_CHARSET) ? void(*charSet = f.bCharSet) : void(mixed = true);
  return mixed;
}

void NativeTextEdit::SetParagraphAlignment(int16_t kind, bool selectionOnly) {
  (void)selectionOnly;  // the services keep one alignment for all paragraphs
  PARAFORMAT p{};
  p.cbSize = sizeof p;
  p.dwMask = PFM_ALIGNMENT;
  // 1, 2 and 3 are the rich-edit values for left, right and centred; other kinds are sent as 0.
  // GetParagraphAlignment folds its answer the same way, so justified text (4) reads as 0.
  p.wAlignment = uint16_t(kind >= 1 && kind <= 3 ? kind : 0);
  Send(EM_SETPARAFORMAT, 0, TxParam(&p));
}

int16_t NativeTextEdit::GetParagraphAlignment() {
  PARAFORMAT p{};
  p.cbSize = sizeof p;
  Send(EM_GETPARAFORMAT, 0, TxParam(&p));
  return int16_t(p.wAlignment >= 1 && p.wAlignment <= 3 ? p.wAlignment : 0);
}

// A wParam of 0 makes the services use the given colour; any other value would select the system's
// window colour.
void NativeTextEdit::SetBackgroundColor(COLORREF color) { Send(EM_SETBKGNDCOLOR, 0, TxParam(color)); }

void NativeTextEdit::SetMaxLength(int32_t characters) {
  // Kept here as well, so GetMaxLength answers without asking the host.
  fMaxLength = characters;
  Send(EM_EXLIMITTEXT, 0, characters);
}

void NativeTextEdit::GetTextExtent(int32_t* width, int32_t* height) {
  RECT r{};
  Send(EM_GETRECT, 0, TxParam(&r));
  int32_t w = 0, h = 0;
  // Passes the formatting rectangle's present width and reads the text's size back from the same
  // variables. Without a host both results are 0.
  if (fHost) fHost->Services()->TxGetNaturalSize(r.right - r.left, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void NativeTextEdit::SetBounds(const RECT& rect) {
  if (fHost) fHost->SetClientRect(rect);
}

void NativeTextEdit::SetActive(bool focused) {
  // Repeated calls with the same state send nothing, so the focus messages strictly alternate.
  if (focused == fFocused) return;
  fFocused = focused;
  Send(focused ? WM_SETFOCUS : WM_KILLFOCUS);
  if (focused && fHost) fHost->ShowPendingCaret();
}

bool NativeTextEdit::Idle() { return fHost && fHost->Idle(); }

// Turns a key into one WM_KEYDOWN or one WM_CHAR. False means the key was not used, which leaves
// it to the caller. The key type is looked at first, then the character.
bool NativeTextEdit::HandleKey(char16_t character, int16_t keyType, bool shift, bool command) {
  if (!fHost || !fStored[kOptionEnabled]) return false;
  // Neither message carries the state of Shift or the command key, so the host must have it before
  // the message is sent.
  fHost->SetModifiers(shift, command);
  uint32_t key = 0;
  switch (keyType) {
    case kTypeHome: key = VK_HOME; break;
    case kTypeEnd: key = VK_END; break;
    case kTypePageUp: key = VK_PRIOR; break;
    case kTypePageDown: key = VK_NEXT; break;
    case kTypeLeft: key = VK_LEFT; break;
    case kTypeRight: key = VK_RIGHT; break;
    case kTypeUp: key = VK_UP; break;
    case kTypeDown: key = VK_DOWN; break;
    case kTypeDelete: key = VK_DELETE; break;
    case kTypeBackspace: character = 8; break;
    case kTypeReturn:
    case kTypeEnter:
      // Return needs both options 8 and 1; otherwise it is handed back, as Tab is in a single-line
      // edit.
      if (!fStored[kOptionWantReturn] || !fStored[kOptionMultiLine]) return false;
      character = u'\r';
      break;
    case kTypeTab:
      if (!fStored[kOptionMultiLine]) return false;
      character = u'\t';
      break;
    case kTypeEscape: return false;
    default: break;
  }
  // Reached when the key type named no virtual key: character 28, for example, becomes VK_LEFT.
  // The function key's character, 16, counts as special but has no virtual key, so it is refused.
  if (!key && IsSpecialKeyChar(character)) {
    key = VirtualKeyForChar(character);
    if (!key) return false;
  }
  // A shortcut must arrive as a key press, not as typed text. Letters have the virtual key of
  // their capital: 'c' is 99 and is sent as 67.
  if (command && !key && character) key = uint32_t(character >= u'a' && character <= u'z' ? character - 32 : character);
  bool taken = true;
  if (key) {
    Send(WM_KEYDOWN, key);
  } else if (character) {
    Send(WM_CHAR, character);
  } else {
    taken = false;
  }
  fHost->SetModifiers(false, false);
  return taken;
}

void NativeTextEdit::HandleMouse(uint32_t message, int32_t x, int32_t y, bool shift, bool command) {
  uint32_t keys = (shift ? uint32_t(MK_SHIFT) : 0u) | (command ? uint32_t(MK_CONTROL) : 0u);
  // A move is reported with the left button down, so the services treat it as a drag.
  if (message == WM_MOUSEMOVE) keys |= MK_LBUTTON;
  // Each coordinate is cut to 16 bits before packing. A negative x such as -5 becomes 0xFFFB and
  // does not spill into the half that holds y.
  Send(message, keys, TxParam((uint32_t(uint16_t(y)) << 16) | uint16_t(x)));
}

bool NativeTextEdit::HandleMouseEvent(const TbEventRecord& event, POINT origin, bool doubleClick) {
  if (event.what != kTbMouseDown && event.what != kTbMouseUp) return false;
  uint32_t message = WM_LBUTTONUP;
  if (event.what == kTbMouseDown) message = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
  // Global coordinates become the edit's own: a click at 250 with the origin at 200 lands at 50.
  HandleMouse(message, event.where.h - origin.x, event.where.v - origin.y, (event.modifiers & kTbShiftKey) != 0,
              (event.modifiers & kTbCmdKey) != 0);
  return true;
}

// The function key's character stands for a key too, one the edit has no use for.
bool NativeTextEdit::IsSpecialKeyChar(char16_t c) { return c == kFunctionKeyChar || VirtualKeyForChar(c) != 0; }

// Backspace (8), Tab (9) and Return (13) have no entry, so without the command key HandleKey sends
// them as characters.
uint32_t NativeTextEdit::VirtualKeyForChar(char16_t c) {
  switch (c) {
    case 1: return VK_HOME;
    case 4: return VK_END;
    case 5: return VK_HELP;
    case 11: return VK_PRIOR;
    case 12: return VK_NEXT;
    case 27: return VK_ESCAPE;
    case 28: return VK_LEFT;
    case 29: return VK_RIGHT;
    case 30: return VK_UP;
    case 31: return VK_DOWN;
    case 127: return VK_DELETE;
    default: return 0;
  }
}

// Narrows the current rectangle, so repeated calls add up: 0 to 200 with insets of 4 and 6 becomes
// 4 to 194.
void NativeTextEdit::SetHorizontalInsets(POINT insets) {
  RECT r{};
  Send(EM_GETRECT, 0, TxParam(&r));
  r.left += insets.x;
  r.right -= insets.y;
  Send(EM_SETRECT, 0, TxParam(&r));
}

// A third of a notch for each line, as the host scrolls three lines a notch.
void NativeTextEdit::HandleWheel(int32_t lines) { Send(WM_MOUSEWHEEL, TxParam(uint32_t(uint16_t(int16_t(lines * 40))) << 16)); }

void NativeTextEdit::DrawIntoRect(HDC dc, const RECT& rect, const RECT* update) {
  if (fHost) fHost->DrawInto(dc, rect, update);
}

// Reading clears the mark, so one request for drawing is answered true once; a caller that gets
// true must do the drawing.
bool NativeTextEdit::TakeInvalidation() {
  if (!fHost || !fHost->IsInvalidated()) return false;
  fHost->SetInvalidated(false);
  return true;
}

NativeTextEdit::DropProc NativeTextEdit::SetDropHandler(DropProc handler, void* data) {
  // Only the earlier handler is returned, not its data pointer, so a caller that means to restore
  // it must know that pointer itself.
  DropProc previous = fDropHandler;
  fDropHandler = handler;
  fDropData = data;
  return previous;
}

bool NativeTextEdit::Drop(const uint8_t* data, int32_t length, int32_t kind, POINT point) {
  if (!fHost || GetOption(kOptionReadOnly) || length < 0) return false;
  TxDropNotice notice{data, length, kind, point};
  if (HostNotify(EN_DROPFILES, &notice, this) == 0) return true;  // the owner took it
  std::u16string text;
  if (kind == kTxDropUnicodeText) {
    // Builds each unit from two bytes, low byte first. An odd last byte is ignored: 5 bytes give 2
    // characters.
    for (int32_t i = 0; i + 1 < length; i += 2) text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  } else {
    struct Source {
      const uint8_t* data;
      int32_t length, at;
    } source{data, length, 0};
    // The message reads the whole stream before it returns, so the source can live on the stack.
    EDITSTREAM stream{intptr_t(&source), 0, [](intptr_t cookie, uint8_t* bytes, int32_t count, int32_t* done) -> uint32_t {
                        auto* s = reinterpret_cast<Source*>(cookie);
                        *done = std::min(count, s->length - s->at);
                        // Once the source is used up the count is 0, which tells the services that
                        // the stream has ended.
                        std::copy_n(s->data + s->at, *done, bytes);
                        s->at += *done;
                        return 0;
                      }};
    int32_t at = CharFromPoint(point.x, point.y);
    // Collapses the selection to the drop point. SFF_SELECTION replaces the selection, so with an
    // empty one the data is inserted and nothing is overwritten.
    SetSelectionRange(at, at);
    Send(EM_STREAMIN, (kind == kTxDropRichText ? SF_RTF : SF_TEXT) | SFF_SELECTION, TxParam(&stream));
    return true;
  }
  int32_t at = CharFromPoint(point.x, point.y);
  SetSelectionRange(at, at);
  // Goes in as a replacement of the empty selection, so the dropped text can be undone.
  SetUniText(text, true);
  return true;
}
