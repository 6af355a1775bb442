// ClipboardWindow: the content is drawn only inside the window's update (its update handler, run in
// the owning process), so a change of the clipboard costs one invalidation and one drawing. The text is
// laid out by words over the content less the size box's strips and stops at the bottom edge.
#include "toolbox/views/ClipboardWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTextEdit.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowSizing.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr TbRect kInitialBounds{50, 50, 250, 400};
constexpr int16_t kDocumentProc = 8;
constexpr TbTypeCode kPictureType = TbFourCC("PICT");
constexpr int16_t kSystemFont = 0;
constexpr int16_t kTextSize = 12;
constexpr uint8_t kCarriageReturn = 13, kLineFeed = 10, kSpace = 32;
// The picture's frame words (top, left, bottom, right) follow its 16-bit size, in host order.
constexpr size_t kPictFrameOffset = 2;
constexpr size_t kPictHeaderSize = 10;

int16_t ScrapCount() { return TbInfoScrap()->scrapCount; }

// Through the scheduler's update records: the owning process draws it when it next asks for events.
void InvalidateAll(TbWindowPtr window) { InvalidateWindowRect(window, &window->port.portRect); }

void UpdateHandler(TbWindowPtr window, int32_t) {
  if (window == ClipboardWindow().window) DrawClipboardWindow();
}

// Its frame mapped onto a rectangle of the same size at 0, 0: the picture's top-left corner shows,
// wherever it was recorded.
void DrawScrapPicture() {
  TbHandle picture = TbNewHandle(0);
  if (!picture) return;
  const int32_t length = TbGetScrap(picture, kPictureType, nullptr);
  if (length >= int32_t(kPictHeaderSize)) {
    int16_t frame[4];
    std::memcpy(frame, *picture + kPictFrameOffset, sizeof frame);
    // A frame another program wrote is taken only when it has a size that fits the coordinates.
    const int32_t height = int32_t(frame[2]) - frame[0], width = int32_t(frame[3]) - frame[1];
    const TbRect at{0, 0, int16_t(height), int16_t(width)};
    if (height > 0 && width > 0 && height <= INT16_MAX && width <= INT16_MAX) TbDrawPicture(picture, &at);
  }
  TbDisposeHandle(picture);
}

// One line of the text that fits the width: up to a line break, else up to the last space that fits,
// else as many characters as fit (at least one).
int32_t LineEnd(const uint8_t* text, int32_t from, int32_t length, int16_t width, int32_t* next) {
  int32_t end = from;
  int32_t lastSpace = -1;
  while (end < length && text[end] != kCarriageReturn && text[end] != kLineFeed) {
    if (TbTextWidth(text, int16_t(from), int16_t(end + 1 - from)) > width) break;
    if (text[end] == kSpace) lastSpace = end;
    ++end;
  }
  if (end >= length || text[end] == kCarriageReturn || text[end] == kLineFeed) {
    *next = end;
    if (end < length && text[end] == kCarriageReturn) ++*next;
    if (*next < length && text[*next] == kLineFeed) ++*next;
    return end;
  }
  if (lastSpace >= from) {
    *next = lastSpace + 1;
    return lastSpace;
  }
  if (end == from) end = from + 1;
  *next = end;
  return end;
}

bool HoldsText() {
  return TbGetScrap(nullptr, kTbScrapText, nullptr) > 0 || TbGetScrap(nullptr, kTbScrapUnicodeText, nullptr) > 0;
}

// The start of the clipboard's text in the Macintosh set: its 'TEXT', else its UTF-16 form converted
// (what the program's own copies put there).
std::string ClipboardTextStart() {
  TbHandle scrap = TbNewHandle(0);
  if (!scrap) return {};
  std::string text;
  if (TbGetScrap(scrap, kTbScrapText, nullptr) > 0) {
    text.assign(*scrap, size_t(std::min(TbGetHandleSize(scrap), kClipboardMostText)));
  } else if (TbGetScrap(scrap, kTbScrapUnicodeText, nullptr) > 0) {
    const size_t units = std::min(size_t(TbGetHandleSize(scrap)) / sizeof(char16_t), size_t(kClipboardMostText));
    std::u16string utf16(units, u'\0');
    std::memcpy(utf16.data(), *scrap, units * sizeof(char16_t));
    text = TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(utf16));
    if (text.size() > size_t(kClipboardMostText)) text.resize(size_t(kClipboardMostText));
  }
  TbDisposeHandle(scrap);
  return text;
}

void DrawText(const TbRect& room) {
  const std::string shown = ClipboardTextStart();
  if (shown.empty()) return;
  // The record holds what the window shows, in the window's text settings.
  TbTEHandle record = TbTENew(&room, &room);
  if (!record) return;
  const TbTextStyle style{kSystemFont, kTextSize, 0};
  TbTESetStyle(kTbTEAllStyle, &style, record);
  TbTESetText(shown.data(), int32_t(shown.size()), record);
  const auto* text = reinterpret_cast<const uint8_t*>(*TbTEGetText(record));
  const int32_t count = TbTEGetTextLength(record);
  ClipboardWindow().drawnTextLength = count;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t lineHeight = int16_t(font.ascent + font.descent + font.leading);
  const int16_t width = int16_t(room.right - room.left);
  int32_t at = 0;
  for (int16_t top = room.top; at < count && top < room.bottom; top = int16_t(top + lineHeight)) {
    int32_t next = at;
    const int32_t end = LineEnd(text, at, count, width, &next);
    TbMoveTo(room.left, int16_t(top + font.ascent));
    TbDrawText(text, int16_t(at), int16_t(end - at));
    at = next;
  }
  TbTEDispose(record);
}

// The size box: the two strips' edges and a small box in the corner.
void DrawSizeBox(const TbRect& port) {
  const int16_t left = int16_t(port.right - kClipboardGrowBox), top = int16_t(port.bottom - kClipboardGrowBox);
  TbMoveTo(left, port.top);
  TbLineTo(left, int16_t(port.bottom - 1));
  TbMoveTo(port.left, top);
  TbLineTo(int16_t(port.right - 1), top);
  const TbRect box{int16_t(top + 4), int16_t(left + 4), int16_t(port.bottom - 3), int16_t(port.right - 3)};
  TbFrameRect(&box);
}

// The size box followed from the press, never below the minimum (v the height, h the width); the
// whole window is drawn again when its size changed.
bool GrowProcessWindow(TbWindowPtr window, const TbEventRecord& event, TbPoint minimum) {
  if (!GrowWindowBetween(window, event.where, minimum.h, kLargestWindowSide, minimum.v, kLargestWindowSide))
    return false;
  InvalidateAll(window);
  return true;
}

// Under its type in the window kinds table, as a window of the running process.
void RegisterProcessWindow(TbWindowPtr window, TbTypeCode type) {
  GetWindowEntryPtr(window, true);  // also where no window trap registered it
  RegisterWindowKind(window, type);
}

void HandleMouseDown(TbWindowPtr window, const TbEventRecord& event) {
  // Behind another document, a press only brings it forward.
  if (GetFrontDocumentWindow() != window) {
    TbSelectWindow(window);
    return;
  }
  if (TakeMenuBarPress(&event)) return;
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (under != window) return;
  switch (part) {
    case kTbInDrag: {
      TbRect limits;
      GetMainClientBounds(&limits, true);
      TbDragWindow(window, event.where, &limits);
      break;
    }
    case kTbInGrow: {
      const TbPoint minimum{kClipboardMinHeight, kClipboardMinWidth};
      GrowProcessWindow(window, event, minimum);
      break;
    }
    case kTbInGoAway:
      if (TbTrackGoAway(window, event.where)) CloseClipboardWindow();
      break;
    default: break;
  }
}

}  // namespace

ClipboardWindowState& ClipboardWindow() {
  ClipboardWindowState& state = CurrentViewsState().clipboardWindow;
  // The end of the owning process may have disposed of the window with the process's others.
  if (state.window && !TbIsWindow(state.window)) state.window = nullptr;
  return state;
}

void ShowClipboardWindow() {
  ClipboardWindowState& s = ClipboardWindow();
  if (s.window) {
    SetWindowProcess(s.window, CurrentProcessNumber());
    TbSelectWindow(s.window);
    return;
  }
  unsigned char title[256];
  GetIndexedString(title, kClipboardTitleList, kClipboardTitleItem);
  s.window = NewProcessWindow(kInitialBounds, false, title, true, kDocumentProc, kTbInFrontOfAll, true,
                              kClipboardWindowReference);
  if (!s.window) return;
  RegisterProcessWindow(s.window, kClipboardWindowKind);
  SetWindowHandlerPair(s.window, UpdateHandler, 0, nullptr, nullptr);
  TbSetPort(&s.window->port);
  // A count that cannot be the clipboard's makes the first refresh draw it.
  s.notedChangeCount = int16_t(ScrapCount() - 1);
  RefreshClipboardWindow();
}

void RefreshClipboardWindow() {
  ClipboardWindowState& s = ClipboardWindow();
  if (!s.window || ScrapCount() == s.notedChangeCount) return;
  s.notedChangeCount = ScrapCount();
  InvalidateAll(s.window);
}

void DrawClipboardWindow() {
  TbWindowPtr window = ClipboardWindow().window;
  if (!window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  // The loops that answer other windows' updates open the update themselves.
  const WindowEntry* entry = FindEntry(window);
  const bool opened = entry && entry->updateNesting > 0;
  if (!opened) BeginWindowUpdate(window);
  const TbRect port = window->port.portRect;
  TbClipRect(&port);
  TbEraseRect(&port);
  const TbRect room{port.top, port.left, int16_t(port.bottom - kClipboardGrowBox),
                    int16_t(port.right - kClipboardGrowBox)};
  TbClipRect(&room);
  TbTextFont(kSystemFont);
  TbTextSize(kTextSize);
  TbTextFace(0);
  ClipboardWindow().drawnTextLength = 0;
  if (TbGetScrap(nullptr, kPictureType, nullptr) > 0) DrawScrapPicture();
  else if (HoldsText()) DrawText(room);
  TbClipRect(&port);
  DrawSizeBox(port);
  if (!opened) EndWindowUpdate(window);
  TbSetPort(saved);
}

void CloseClipboardWindow() {
  ClipboardWindowState& s = ClipboardWindow();
  if (!s.window) return;
  TbHideWindow(s.window);
  TbDisposeWindow(s.window);
  s.window = nullptr;
  if (TbWindowPtr front = TbFrontWindow()) TbSetPort(&front->port);
}

bool TakeClipboardWindowPress(const TbEventRecord& event) {
  if (event.what != kTbMouseDown) return false;
  TbWindowPtr under = nullptr;
  TbFindWindow(event.where, &under);
  if (!under || under != ClipboardWindow().window) return false;
  return SendWindowEvent(kClipboardMessageEvent, under, nullptr, reinterpret_cast<intptr_t>(&event)) != 0;
}

int16_t ClipboardWindowHandler(TbWindowPtr window, int32_t, int16_t message, const unsigned char*, intptr_t data) {
  if (window != ClipboardWindow().window) return 0;
  switch (message) {
    case kClipboardMessageEvent: {
      const auto* event = reinterpret_cast<const TbEventRecord*>(data);
      if (!event) return 0;
      if (event->what == kTbMouseDown) HandleMouseDown(window, *event);
      else if ((event->what == kTbKeyDown || event->what == kTbAutoKey) && (event->modifiers & kTbCmdKey))
        TakeMenuKey(event);
      else if (event->what == kTbUpdateEvt) DrawClipboardWindow();
      else return 0;
      return 1;
    }
    case kClipboardMessageClose:
    case kWindowKindEventClose: CloseClipboardWindow(); return 1;
    case kClipboardMessageDraw: DrawClipboardWindow(); return 1;
    default: return 0;
  }
}
