// ClipboardWindow: the one window of the application that shows what the clipboard holds, a picture
// from its top-left corner or the start of a text, and follows its changes. It belongs to the process
// that asked for it last; its kind "CLIP" in the kinds table routes that process's events to
// ClipboardWindowHandler, and its update handler draws it inside that process.
#pragma once

#include <cstdint>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

constexpr TbTypeCode kClipboardWindowKind = TbFourCC("CLIP");
constexpr int32_t kClipboardWindowReference = 2047;
constexpr int16_t kClipboardTitleList = 71;
constexpr int16_t kClipboardTitleItem = 6;
constexpr int32_t kClipboardMostText = 32700;
constexpr int16_t kClipboardMinWidth = 250;
constexpr int16_t kClipboardMinHeight = 100;
constexpr int16_t kClipboardGrowBox = 16;  // the strip at the right and the bottom the content leaves

// The messages ClipboardWindowHandler answers; the kinds table's close comes as its own code too.
enum : int16_t {
  kClipboardMessageEvent = 1,  // data: the event record
  kClipboardMessageClose = 2,
  kClipboardMessageDraw = 4,
};

struct ClipboardWindowState {
  TbWindowPtr window = nullptr;
  int16_t notedChangeCount = 0;
  int32_t drawnTextLength = 0;  // the characters of the clipboard's text the last drawing laid out
};
ClipboardWindowState& ClipboardWindow();

// Brings the window to the front for the current process, or opens it.
void ShowClipboardWindow();
// The window is drawn again at its next update when the clipboard changed since it was last noted.
void RefreshClipboardWindow();
// Draws the content inside the window's update.
void DrawClipboardWindow();
void CloseClipboardWindow();
// A press in the clipboard window, when the running process holds it, handed to its kind's hook as
// the process's loops do; false for a press elsewhere.
bool TakeClipboardWindowPress(const TbEventRecord& event);
// The kinds table's hook for "CLIP" windows; data is the event record of message 1.
int16_t ClipboardWindowHandler(TbWindowPtr window, int32_t reference, int16_t message, const unsigned char* value,
                               intptr_t data);
