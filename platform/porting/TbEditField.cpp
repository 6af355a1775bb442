#include "platform/porting/TbEditField.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"

namespace {

enum : uint8_t {  // the key codes the field reads
  kKeyLeft = 0x7B,
  kKeyRight = 0x7C,
  kKeyHome = 0x73,
  kKeyEnd = 0x77,
  kKeyForwardDelete = 0x75,
};
enum : char16_t { kBackspace = 8, kTab = 9, kEnter = 3, kReturn = 13, kEscape = 27 };
constexpr int16_t kInset = 2;  // between the rectangle and the text

// The port made current for the time of a drawing.
class PortSetter {
 public:
  explicit PortSetter(TbPort* port) : fSaved(TbGetPort()) { TbSetPort(port); }
  ~PortSetter() { TbSetPort(fSaved); }
  PortSetter(const PortSetter&) = delete;
  PortSetter& operator=(const PortSetter&) = delete;

 private:
  TbPort* fSaved;
};

}  // namespace

TbEditField::TbEditField(TbPort* port, const TbRect& rect) : fPort(port), fRect(rect) {}

void TbEditField::SetRect(const TbRect& rect) { fRect = rect; }

void TbEditField::SetText(const std::u16string& text) {
  fText = text;
  fStart = fEnd = fAnchor = int32_t(fText.size());
  fScroll = 0;
}

void TbEditField::SetSelection(int32_t start, int32_t end) {
  const auto size = int32_t(fText.size());
  fStart = std::clamp(std::min(start, end), 0, size);
  fEnd = std::clamp(std::max(start, end), 0, size);
  fAnchor = fStart;
}

void TbEditField::Activate(bool active) {
  fActive = active;
  fCaretShown = active;
  fCaretTicks = TbTickCount();
}

void TbEditField::Replace(const std::u16string& text) {
  std::u16string kept;
  int32_t at = fStart;
  std::u16string next = fText.substr(0, size_t(fStart)) + fText.substr(size_t(fEnd));
  for (char16_t c : text) {
    if (fFilter && !fFilter(fFilterData, next, at, c)) continue;
    next.insert(size_t(at), 1, c);
    ++at;
  }
  if (next == fText) return;
  fText = next;
  fStart = fEnd = fAnchor = at;
  fChanged = true;
}

void TbEditField::MoveCaret(int32_t to, bool extend) {
  to = std::clamp(to, 0, int32_t(fText.size()));
  if (!extend) {
    fStart = fEnd = fAnchor = to;
    return;
  }
  fStart = std::min(fAnchor, to);
  fEnd = std::max(fAnchor, to);
}

bool TbEditField::Key(char16_t character, uint8_t keyCode, uint16_t modifiers) {
  const bool shift = modifiers & kTbShiftKey;
  if (modifiers & kTbCmdKey) {
    switch (character | 0x20) {
      case 'a': SelectAll(); return true;
      case 'c': Copy(); return true;
      case 'x': Cut(); return true;
      case 'v': Paste(); return true;
      default: return false;
    }
  }
  // With Shift the end away from the anchor moves; a plain arrow first ends a selection at its edge.
  const int32_t moving = fStart == fAnchor ? fEnd : fStart;
  switch (keyCode) {
    case kKeyLeft:
      MoveCaret(shift ? moving - 1 : fStart != fEnd ? fStart : fStart - 1, shift);
      return true;
    case kKeyRight:
      MoveCaret(shift ? moving + 1 : fStart != fEnd ? fEnd : fEnd + 1, shift);
      return true;
    case kKeyHome: MoveCaret(0, shift); return true;
    case kKeyEnd: MoveCaret(int32_t(fText.size()), shift); return true;
    case kKeyForwardDelete:
      if (fStart == fEnd && fEnd < int32_t(fText.size())) ++fEnd;
      Clear();
      return true;
    default: break;
  }
  if (character == kBackspace) {
    if (fStart == fEnd && fStart > 0) --fStart;
    Clear();
    return true;
  }
  if (character == kReturn || character == kEnter || character == kTab || character == kEscape || character < 32)
    return false;
  const int32_t before = int32_t(fText.size());
  const bool hadSelection = fStart != fEnd;
  Replace(std::u16string(1, character));
  return hadSelection || int32_t(fText.size()) != before;
}

void TbEditField::Click(TbPoint where, bool shift) { ClickAtOffset(OffsetAt(where), shift); }

void TbEditField::ClickAtOffset(int32_t at, bool shift) {
  at = std::clamp(at, 0, int32_t(fText.size()));
  if (shift) {
    MoveCaret(at, true);
  } else {
    fStart = fEnd = fAnchor = at;
  }
}

void TbEditField::Drag(TbPoint where) { MoveCaret(OffsetAt(where), true); }

void TbEditField::Copy() const {
  if (fStart == fEnd) return;
  const std::u16string part = fText.substr(size_t(fStart), size_t(fEnd - fStart));
  std::string mac;
  for (char16_t c : part) mac.push_back(c < 128 ? char(c) : '?');
  TbZeroScrap();
  TbPutScrap(int32_t(part.size() * sizeof(char16_t)), kTbScrapUnicodeText, part.data());
  TbPutScrap(int32_t(mac.size()), kTbScrapText, mac.data());
}

void TbEditField::Cut() {
  Copy();
  Clear();
}

void TbEditField::Paste() {
  const int32_t length = TbGetScrap(nullptr, kTbScrapUnicodeText, nullptr);
  if (length <= 0) return;
  TbHandle data = TbNewHandle(length);
  if (!data) return;
  if (TbGetScrap(data, kTbScrapUnicodeText, nullptr) == length) {
    std::u16string text(size_t(length) / sizeof(char16_t), u'\0');
    std::copy_n(reinterpret_cast<const char*>(*data), text.size() * sizeof(char16_t),
                reinterpret_cast<char*>(text.data()));
    // One line: a pasted line break ends what is taken.
    text = text.substr(0, text.find_first_of(u"\r\n"));
    Replace(text);
  }
  TbDisposeHandle(data);
}

void TbEditField::Clear() {
  if (fStart == fEnd) return;
  fText.erase(size_t(fStart), size_t(fEnd - fStart));
  fEnd = fAnchor = fStart;
  fChanged = true;
}

int16_t TbEditField::XOfOffset(int32_t offset) const {
  PortSetter port(fPort);
  offset = std::clamp(offset, 0, int32_t(fText.size()));
  return int16_t(fRect.left + kInset - fScroll + TbUnicodeTextWidth(fText.data(), offset));
}

int32_t TbEditField::OffsetAt(TbPoint where) const {
  PortSetter port(fPort);
  int32_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (int32_t offset = 0; offset <= int32_t(fText.size()); ++offset) {
    const int32_t x = fRect.left + kInset - fScroll + TbUnicodeTextWidth(fText.data(), offset);
    const int32_t distance = std::abs(x - where.h);
    if (distance < bestDistance) {
      best = offset;
      bestDistance = distance;
    }
  }
  return best;
}

void TbEditField::DrawCaret() {
  if (!fActive || fStart != fEnd || !fCaretShown) return;
  const int16_t x = XOfOffset(fStart);
  TbMoveTo(x, int16_t(fRect.top + kInset));
  TbLineTo(x, int16_t(fRect.bottom - kInset - 1));
}

void TbEditField::Draw() {
  PortSetter port(fPort);
  // The text scrolls so that the caret stays inside.
  const int16_t inner = int16_t(fRect.right - fRect.left - 2 * kInset);
  const int16_t caretX = TbUnicodeTextWidth(fText.data(), fEnd);
  if (caretX - fScroll > inner) fScroll = int16_t(caretX - inner);
  if (caretX < fScroll) fScroll = caretX;
  TbEraseRect(&fRect);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int16_t height = int16_t(fRect.bottom - fRect.top);
  const int16_t baseline = int16_t(fRect.top + (height + info.ascent - info.descent) / 2);
  // The text stays inside the rectangle: the port's clip is narrowed for the drawing.
  TbRegion* savedClip = TbNewRgn();
  TbRegion* inside = TbNewRgn();
  TbGetClip(savedClip);
  TbRect innerRect{int16_t(fRect.top + 1), int16_t(fRect.left + 1), int16_t(fRect.bottom - 1),
                   int16_t(fRect.right - 1)};
  TbRectRgn(inside, &innerRect);
  TbSectRgn(inside, savedClip, inside);
  TbSetClip(inside);
  TbMoveTo(int16_t(fRect.left + kInset - fScroll), baseline);
  TbDrawUnicodeText(fText.data(), int32_t(fText.size()));
  if (fStart != fEnd && fActive) {
    TbRect selection{int16_t(fRect.top + kInset), XOfOffset(fStart), int16_t(fRect.bottom - kInset), XOfOffset(fEnd)};
    TbInvertRect(&selection);
  }
  DrawCaret();
  TbSetClip(savedClip);
  TbDisposeRgn(inside);
  TbDisposeRgn(savedClip);
}

bool TbEditField::BlinkCaret() {
  if (!fActive || fStart != fEnd) return false;
  if (TbTickCount() - fCaretTicks < TbGetCaretTime()) return false;
  fCaretTicks = TbTickCount();
  fCaretShown = !fCaretShown;
  return true;
}

bool TbEditField::Idle() {
  if (!BlinkCaret()) return false;
  Draw();
  return true;
}
