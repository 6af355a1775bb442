// CTxtWinHost's control procedure: the messages of the edit answered by the host itself (what it
// owns: its size, the limit of the text, the default formats, the edit options, its colours, the
// wheel and the keys that belong to a dialog) and everything else handed to the text services.
// The edit has no window of its own, so what a window procedure would do for the window (paint
// the non-client area, move the focus in a dialog) is left to the frame that owns the edit: the
// host only answers whether it took a key.
#include <algorithm>
#include <string>

#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/RichEditHostMetrics.h"

namespace {

// The bits kept in fOptions. Automatic word selection is absent because it has a flag of its own,
// which OptionsInForce joins in again.
constexpr uint32_t kOptionBits = ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL | ECO_READONLY | ECO_WANTRETURN |
                                 ECO_SAVESEL | ECO_SELECTIONBAR;
constexpr int32_t kDefaultTextLimit = 65536;
constexpr int32_t kWheelScrollLines = 3;
constexpr int32_t kWheelNotch = 120;
// Hundredths of a millimetre: at 96 pixels to the inch, 212 * 96 / 2540 is about 8 pixels.
constexpr int32_t kSelectionBarWidth = 212;  // HIMETRIC
// The sizes in bytes accepted in a format's cbSize; they tell the short record from the extended
// one.
constexpr uint32_t kCharFormatRecord = 92, kCharFormat2Record = 116;
constexpr uint32_t kParaFormatRecord = 156, kParaFormat2Record = 188;
constexpr uint32_t kSelectionFlags = 7;
constexpr uint32_t kEffectBits = 0x1F;

// Both halves come out signed, which the wheel needs: a high word of 0xFF88 is -120, one notch
// towards the user.
int16_t LowWord(TxParam p) { return int16_t(uint32_t(p) & 0xFFFF); }
int16_t HighWord(TxParam p) { return int16_t((uint32_t(p) >> 16) & 0xFFFF); }

}  // namespace

intptr_t CTxtWinHost::ControlMessage(uint32_t message, TxParam wParam, TxParam lParam) {
  switch (message) {
    // The casts undo the sign, so a side above 32767 does not turn negative.
    case WM_SIZE: OnSize(uint16_t(LowWord(lParam)), uint16_t(HighWord(lParam))); return 0;
    case WM_SETTEXT: {
      if (!textServices) return 0;
      // Raised before the services place the text, so that all of it is kept.
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      const int32_t length = text ? int32_t(std::char_traits<char16_t>::length(text)) : 0;
      const int32_t before = maxLength;
      // The services ask for the limit through TxGetMaxLength. It only grows here: a text of 70000
      // lifts a limit of 32767 to 70000, and a shorter text leaves it alone. A refusal puts the
      // old limit back.
      maxLength = std::max(maxLength, length);
      intptr_t result = 0;
      if (textServices->TxSendMessage(message, wParam, lParam, &result) != kTxOk) {
        maxLength = before;
        return 0;
      }
      if (maxLength != before) TellServices(TXTBIT_MAXLENGTHCHANGE);
      return 1;
    }
    case WM_ERASEBKGND: return 0;
    case WM_SETFONT: return SetDefaultFont(reinterpret_cast<HFONT>(wParam));
    case WM_SHOWWINDOW: OnShowWindow(wParam != 0); return 0;
    case WM_GETDLGCODE: return OnGetDlgCode(uint32_t(wParam), lParam != 0);
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam))
        *r = RECT{clientRect.left + viewInset.left, clientRect.top + viewInset.top, clientRect.right - viewInset.right,
                  clientRect.bottom - viewInset.bottom};
      return 0;
    case EM_SETRECT: SetViewInsetFrom(reinterpret_cast<const RECT*>(lParam)); return 0;
    case EM_LIMITTEXT: return SetTextLimit(int32_t(wParam));
    // Clamped before narrowing, so a huge limit stays huge instead of wrapping to a small or
    // negative one, which SetTextLimit would replace with the default.
    case EM_EXLIMITTEXT: return SetTextLimit(int32_t(std::clamp<TxParam>(lParam, INT32_MIN, INT32_MAX)));
    case EM_SETREADONLY: SetReadOnly(wParam != 0); return 1;
    case WM_KEYDOWN: return OnSpecialKeyDown(uint32_t(wParam)) ? 0 : Send(message, wParam, lParam);
    case WM_CHAR: return OnSpecialChar(char16_t(wParam)) ? 0 : Send(message, wParam, lParam);
    case WM_MOUSEWHEEL: {
      // Multiplied before dividing, so that a fine wheel still scrolls whole lines.
      const int32_t lines = int32_t(HighWord(wParam)) * kWheelScrollLines / -kWheelNotch;
      ControlMessage(EM_LINESCROLL, 0, lines);
      return 0;
    }
    case EM_GETEVENTMASK: return fEventMask;
    case EM_SETEVENTMASK: fEventMask = uint32_t(lParam); return Send(message, wParam, lParam);
    case EM_HIDESELECTION:
      // Only a nonzero lParam makes the change lasting, in the option and the property bit
      // together; otherwise the message just passes to the services.
      if (lParam) {
        fOptions = wParam ? fOptions & ~ECO_NOHIDESEL : fOptions | ECO_NOHIDESEL;
        SetBit(TXTBIT_HIDESELECTION, wParam != 0);
      }
      return Send(message, wParam, lParam);
    case EM_SETBKGNDCOLOR: return SetBackgroundColour(wParam != 0, COLORREF(lParam));
    case EM_SETCHARFORMAT:
      return SetDefaultCharFormat(uint32_t(wParam), reinterpret_cast<const CHARFORMAT2W*>(lParam), lParam);
    case EM_SETPARAFORMAT: return SetDefaultParaFormat(reinterpret_cast<const PARAFORMAT*>(lParam), lParam);
    case EM_SETOPTIONS: return SetOptions(uint32_t(wParam), uint32_t(lParam));
    case EM_GETOPTIONS: return OptionsInForce();
    default: return Send(message, wParam, lParam);
  }
}

// The top left corner stays in place. The services are told through the word-wrap bit, as in
// SetClientRect, but here even when the width is unchanged.
void CTxtWinHost::OnSize(int32_t width, int32_t height) {
  clientRect.right = clientRect.left + width;
  clientRect.bottom = clientRect.top + height;
  // Without a window nothing is ever minimized, so a resize is always pending until shown or hidden.
  fResizePending = true;
  TellServices(TXTBIT_WORDWRAP);
}

void CTxtWinHost::OnShowWindow(bool shown) {
  // Only hiding the edit with a resize pending reports the client rectangle and clears the flag;
  // showing it leaves the flag as it was.
  if (shown || !fResizePending) return;
  TellServices(TXTBIT_CLIENTRECTCHANGE);
  fResizePending = false;
}

uint32_t CTxtWinHost::OnGetDlgCode(uint32_t key, bool fromMessage) {
  uint32_t code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
  if (fBits & TXTBIT_MULTILINE) code |= DLGC_WANTALLKEYS;
  if (!(fOptions & ECO_SAVESEL)) code |= DLGC_HASSETSEL;
  if (fromMessage) {
    // From here on OnSpecialKeyDown and OnSpecialChar hold keys back. Before the first such query
    // they pass every key to the services.
    fInDialog = true;
    if (key == VK_BACK) code |= DLGC_WANTALLKEYS;
  }
  return code;
}

bool CTxtWinHost::OnSpecialKeyDown(uint32_t key) {
  if (!fInDialog) return false;
  switch (key) {
    case VK_TAB: return true;
    // Return stays with the edit when Control is down or the want-return option is set; otherwise
    // the dialog has it. OnSpecialChar applies the same test to the character that follows.
    case VK_RETURN: return !fControl && !(fOptions & ECO_WANTRETURN);
    case VK_ESCAPE: return true;
    default: return false;
  }
}

bool CTxtWinHost::OnSpecialChar(char16_t character) {
  if (!fInDialog) return false;
  if (character == u'\t') return !fControl;
  if (character == u'\r' || character == u'\n') return !fControl && !(fOptions & ECO_WANTRETURN);
  return false;
}

// Combines the given bits with those in force and passes on only the differences. With read-only
// and no-hide-selection in force, an AND with read-only alone clears just no-hide-selection. An
// unknown operation changes nothing, and the answer is the set in force afterwards.
uint32_t CTxtWinHost::SetOptions(uint32_t operation, uint32_t options) {
  uint32_t counted = kOptionBits | ECO_AUTOWORDSELECTION;
  // A single-line edit has no selection bar, so that bit is dropped from what the caller gives.
  if (!(fBits & TXTBIT_MULTILINE)) counted &= ~ECO_SELECTIONBAR;
  const uint32_t given = options & counted;
  const uint32_t old = OptionsInForce();
  uint32_t now = old;
  switch (operation) {
    case ECOOP_SET: now = given; break;
    case ECOOP_OR: now = old | given; break;
    case ECOOP_AND: now = old & given; break;
    case ECOOP_XOR: now = old ^ given; break;
    default: break;
  }
  fAutoWordSelection = now & ECO_AUTOWORDSELECTION;
  const uint32_t changed = (old ^ now) & kOptionBits;
  fOptions = now & kOptionBits;
  // The option and the property have opposite senses: no-hide-selection set means the
  // hide-selection bit is off.
  if (changed & ECO_NOHIDESEL) SetBit(TXTBIT_HIDESELECTION, !(fOptions & ECO_NOHIDESEL));
  if (changed & ECO_READONLY) SetBit(TXTBIT_READONLY, fOptions & ECO_READONLY);
  if (changed & ECO_SELECTIONBAR) selectionBarWidth = kSelectionBarWidth, TellServices(TXTBIT_SELBARCHANGE);
  return OptionsInForce();
}

uint32_t CTxtWinHost::OptionsInForce() const {
  return (fOptions & kOptionBits) | (fAutoWordSelection ? uint32_t(ECO_AUTOWORDSELECTION) : 0u);
}

// Turns a rectangle in the client's coordinates into distances from its four edges; null restores
// the border's own inset. With a client of 0,0,200,100 and a default inset of 3,4,3,3, the
// rectangle 10,10,500,50 is cut to 10,10,197,50 and gives the inset 10,10,3,50.
void CTxtWinHost::SetViewInsetFrom(const RECT* rect) {
  if (!rect) {
    viewInset = fDefaultInset;
  } else {
    RECT room{clientRect.left + fDefaultInset.left, clientRect.top + fDefaultInset.top,
              clientRect.right - fDefaultInset.right, clientRect.bottom - fDefaultInset.bottom};
    const RichEditHostMetrics& m = HostSystemMetrics();
    // The room is kept at least one average character wide and one line high, even in a tiny
    // client.
    room.right = std::max(room.right, room.left + m.systemFontAverageWidth);
    room.bottom = std::max(room.bottom, room.top + m.systemFontHeight);
    RECT within{std::max(rect->left, room.left), std::max(rect->top, room.top), std::min(rect->right, room.right),
                std::min(rect->bottom, room.bottom)};
    // A rectangle that is inverted after the cut collapses to an empty one at its left or top
    // edge.
    within.right = std::max(within.right, within.left);
    within.bottom = std::max(within.bottom, within.top);
    // Our services take the inset in pixels.
    viewInset = RECT{within.left - clientRect.left, within.top - clientRect.top, clientRect.right - within.right,
                  clientRect.bottom - within.bottom};
  }
  TellServices(TXTBIT_VIEWINSETCHANGE);
}

intptr_t CTxtWinHost::SetTextLimit(int32_t limit) {
  // Zero or less asks for the default limit, not for an edit that takes no text.
  maxLength = limit <= 0 ? kDefaultTextLimit : limit;
  TellServices(TXTBIT_MAXLENGTHCHANGE);
  return 0;
}

intptr_t CTxtWinHost::SetBackgroundColour(bool system, COLORREF colour) {
  const COLORREF previous = backgroundColour;
  // Must come before the colour is looked up: TxGetSysColor answers backgroundColour while this
  // flag is set, so returning to the system colour would otherwise find the old one.
  fOwnerColour = !system;
  backgroundColour = system ? TxGetSysColor(kTxColorWindow) : colour;
  // The services draw the background in the window colour the host answers.
  Send(EM_SETBKGNDCOLOR, 1, 0);
  if (previous != backgroundColour) fInvalid = true;
  return intptr_t(previous);
}

intptr_t CTxtWinHost::SetDefaultCharFormat(uint32_t flags, const CHARFORMAT2W* format, TxParam lParam) {
  if (!format || (format->cbSize != kCharFormatRecord && format->cbSize != kCharFormat2Record)) return 0;
  // A format for the selection goes to the services untouched; only one with none of these flags
  // is merged into the host's default.
  if (flags & kSelectionFlags) return Send(EM_SETCHARFORMAT, flags, lParam);
  CHARFORMAT2W& d = defaultCharFormat;
  // Masks add up, so fields set by earlier calls stay valid when a later format names only some of
  // them.
  d.dwMask |= format->dwMask;
  if (format->dwMask & kEffectBits) d.dwEffects |= format->dwEffects & kEffectBits;
  if (format->dwMask & CFM_COLOR) {
    if (format->dwEffects & CFE_AUTOCOLOR) {
      d.dwEffects |= CFE_AUTOCOLOR;
    } else {
      d.crTextColor = format->crTextColor;
      d.dwEffects &= ~CFE_AUTOCOLOR;
    }
  }
  if (format->dwMask & CFM_CHARSET) d.bCharSet = format->bCharSet;
  if (format->dwMask & CFM_FACE) std::copy_n(format->szFaceName, 32, d.szFaceName);
  if (format->dwMask & CFM_OFFSET) d.yOffset = format->yOffset;
  if (format->dwMask & CFM_SIZE) d.yHeight = format->yHeight;
  // The short record ends before this field, so it is read only from an extended one, whatever the
  // mask claims.
  if (format->cbSize == kCharFormat2Record && (format->dwMask & CFM_BACKCOLOR)) d.crBackColor = format->crBackColor;
  TellServices(TXTBIT_CHARFORMATCHANGE);
  // Our services take the default from the host's record when they are sent it.
  Send(EM_SETCHARFORMAT, SCF_DEFAULT, TxParam(&defaultCharFormat));
  return 0;
}

intptr_t CTxtWinHost::SetDefaultFont(HFONT font) {
  // Zero means success here. On failure the services are told nothing and the caller gets 0.
  if (MakeDefaultCharFormat(&defaultCharFormat, font) != 0) return 0;
  TellServices(TXTBIT_CHARFORMATCHANGE);
  Send(EM_SETCHARFORMAT, SCF_DEFAULT, TxParam(&defaultCharFormat));
  return 1;
}

intptr_t CTxtWinHost::SetDefaultParaFormat(const PARAFORMAT* format, TxParam lParam) {
  if (!format || (format->cbSize != kParaFormatRecord && format->cbSize != kParaFormat2Record)) return 0;
  defaultParaFormat = *format;
  // The extended record begins with the short one's fields; only those are kept, so the size is
  // set to match. The services still get the caller's full record below.
  defaultParaFormat.cbSize = kParaFormatRecord;
  TellServices(TXTBIT_PARAFORMATCHANGE);
  return Send(EM_SETPARAFORMAT, 0, lParam);
}

bool CTxtWinHost::DrawInto(HDC dc, const RECT& bounds, const RECT* update) {
  // The text is drawn first, since it would otherwise paint over the caret.
  if (textServices) textServices->TxDraw(dc, &bounds, update);
  DrawCaret(dc, bounds, update);
  return true;
}
