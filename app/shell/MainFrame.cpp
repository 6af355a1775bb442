// MainFrame: the frame covers its place on the virtual screen; its record lives here for as long as
// the frame is open, the layer naming it by id. The screens of the virtual screen stand for the
// monitors, each screen whole its work area.
#include "app/shell/MainFrame.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <iterator>

#include "app/shell/AppShellState.h"
#include "app/shell/LayerSettings.h"
#include "app/shell/RuntimeMenuBars.h"
#include "forms/runtime/FormEditCommands.h"
#include "language/core/FileTypes.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbScript.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameWindows.h"
#include "toolbox/system/MenuKeys.h"

// A reference into the shell state, so the assignment in CloseMainFrame clears the shared state
// itself and not a copy.
ShellFrameGlobals& gShellFrame = CurrentAppShellState().started.frame;

namespace {

constexpr char kPlacementSection[] = "Q9_Station";
constexpr char kPlacementKey[] = "MDI";
constexpr int16_t kProductNameString = 2176;  // the title; a Linux program file has no version block
// Layer option 24 is 1 unless the keyboard types in the Japanese script (script code 1).
constexpr int16_t kLayerOptionKeyScriptNotJapanese = 24;
constexpr int32_t kScriptJapanese = 1;

// The frame's accelerator table: the older keys of the standard edit menu's undo, cut, copy and paste.
constexpr uint8_t kBackspaceKey = 0x33, kInsertKey = 0x72, kDeleteKey = 0x75;
constexpr MenuAccelerator kFrameAccelerators[] = {
    {kBackspaceKey, kTbOptionKey, kStandardEditMenuId, kEntryEditUndo},
    {kDeleteKey, kTbShiftKey, kStandardEditMenuId, kEntryEditCut},
    {kInsertKey, kTbCmdKey, kStandardEditMenuId, kEntryEditCopy},
    {kInsertKey, kTbShiftKey, kStandardEditMenuId, kEntryEditPaste},
};

FrameDocumentProc& DocumentHandler() { return CurrentAppShellState().started.frameDocumentHandler; }

TbMainFrameRecord& FrameRecord() { return CurrentAppShellState().started.frameRecord; }

// A rectangle without width or height, or with its edges reversed, counts as empty.
bool IsEmpty(const DisplayRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Shared edges count as inside, so a frame that fills its screen exactly is accepted.
bool Inside(const DisplayRect& inner, const DisplayRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Each side is tested by itself: for rectangles apart on both axes, two negative sides would
// multiply to a positive area. The sums are 64-bit so that the product does not overflow.
int64_t SharedArea(const DisplayRect& a, const DisplayRect& b) {
  const int64_t w = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
  const int64_t h = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The distance between the rectangles' nearest edges, along both axes.
int64_t Distance(const DisplayRect& a, const DisplayRect& b) {
  // An axis on which the rectangles overlap adds 0. The result is the square of the distance,
  // which is enough to compare: gaps of 3 and 4 give 25.
  const int64_t dx = std::max<int64_t>({0, int64_t(b.left) - a.right, int64_t(a.left) - b.right});
  const int64_t dy = std::max<int64_t>({0, int64_t(b.top) - a.bottom, int64_t(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

void PaintFrame() {
  cairo_surface_t* surface = DisplayWindowSurface(gShellFrame.frameWindow);
  if (!surface) return;
  const COLORREF colour = GetSysColor(COLOR_WINDOW);  // the frame class's background
  cairo_t* cr = cairo_create(surface);
  // A COLORREF keeps red in its lowest byte, then green, then blue; cairo wants each as a fraction
  // from 0 to 1.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

}  // namespace

// With no bounds given, the frame covers the main screen.
bool OpenMainFrame(HMODULE instance) { return OpenMainFrame(instance, TbToDisplay((*TbGetMainDevice())->gdRect)); }

// Only one frame can be open: a second call answers false and changes nothing. The layer receives
// the record's address, so the record has to live in the shell state and not on the stack.
bool OpenMainFrame(HMODULE instance, DisplayRect bounds) {
  if (gShellFrame.frameWindow) return false;
  gShellFrame.frameWindow = DisplayCreateWindow(nullptr, bounds);
  // The client window covers the whole frame; FollowInFrame keeps the two the same when the screen
  // changes.
  gShellFrame.clientWindow = DisplayCreateWindow(gShellFrame.frameWindow, bounds);
  FrameRecord() = TbMainFrameRecord{gShellFrame.frameWindow, gShellFrame.clientWindow, instance};
  TbSetMainFrame(&FrameRecord());
  return true;
}

void CloseMainFrame() {
  if (!gShellFrame.frameWindow) return;
  // The layer lets go of the record before the windows it names are destroyed. Clearing the
  // globals afterwards lets OpenMainFrame open a frame again and makes a second closing do
  // nothing.
  TbSetMainFrame(nullptr);
  DisplayDestroyWindow(gShellFrame.frameWindow);  // the client window with it
  gShellFrame = ShellFrameGlobals{};
  FrameRecord() = TbMainFrameRecord{};
}

// Reads left, top, right and bottom, separated by anything that is not a number. "10 20 810 620"
// gives left 10, top 20, right 810 and bottom 620. Fewer than four numbers give an empty rectangle
// and false; text after the fourth is ignored.
bool ParseFramePlacement(const std::string& text, DisplayRect* rect) {
  int32_t values[4];
  size_t at = 0;
  for (int32_t& value : values) {
    // A minus counts only right before a digit: "-5" is -5, but "- 5" is 5.
    while (at < text.size() && !std::isdigit(uint8_t(text[at])) &&
           !(text[at] == '-' && at + 1 < text.size() && std::isdigit(uint8_t(text[at + 1]))))
      ++at;
    if (at == text.size()) {
      *rect = DisplayRect{0, 0, 0, 0};
      return false;
    }
    const bool negative = text[at] == '-';
    if (negative) ++at;
    // Held at 32767 after each digit, so that a long run of digits cannot overflow and the value
    // fits the rectangle's 16 bits: "99999" gives 32767.
    int64_t n = 0;
    while (at < text.size() && std::isdigit(uint8_t(text[at]))) n = std::min<int64_t>(n * 10 + (text[at++] - '0'), INT16_MAX);
    value = int32_t(negative ? -n : n);
  }
  *rect = DisplayRect{int16_t(values[1]), int16_t(values[0]), int16_t(values[3]), int16_t(values[2])};
  return true;
}

// Picks the screen that shares the largest area with rect or, when none shares any, the nearest
// one. An empty rect gives the first screen, and a tie keeps the earlier screen.
void MonitorWorkArea(const DisplayRect& rect, DisplayRect* out) {
  const int count = DisplayScreenCount();
  int best = 0;
  if (!IsEmpty(rect)) {
    // Starting at -1 makes the first screen win even with no shared area, so that the later ones
    // have a real distance to beat.
    int64_t bestArea = -1, bestDistance = INT64_MAX;
    for (int i = 0; i < count; ++i) {
      const DisplayRect screen = DisplayGetScreen(i);
      const int64_t area = SharedArea(rect, screen), distance = Distance(rect, screen);
      // Distance decides only while no screen overlaps rect. With two screens that share nothing,
      // at squared distances 100 and 25, the second replaces the first.
      if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
        best = i;
        bestArea = area;
        bestDistance = distance;
      }
    }
  }
  *out = DisplayGetScreen(best);
}

// A saved place is used only if it lies wholly on one screen; otherwise the frame takes that whole
// screen. On a single screen of 1920 by 1080, "100 100 2000 900" reaches past 1920, so the frame
// covers the screen.
DisplayRect FrameBoundsFromPlacement(const std::string& saved) {
  DisplayRect rect;
  const bool valid = ParseFramePlacement(saved, &rect) && !IsEmpty(rect);
  DisplayRect area;
  MonitorWorkArea(valid ? rect : DisplayRect{0, 0, 0, 0}, &area);
  return valid && Inside(rect, area) ? rect : area;
}

namespace {

// The rectangle moved (and cut where it is larger) to lie inside the area.
DisplayRect MovedInside(DisplayRect r, const DisplayRect& area) {
  // The size is cut first, so that the upper limit of each clamp below is never under its lower
  // one. A frame 1000 wide at left 900, on a screen from 0 to 1600, moves to left 600.
  const int16_t width = int16_t(std::min(r.right - r.left, area.right - area.left));
  const int16_t height = int16_t(std::min(r.bottom - r.top, area.bottom - area.top));
  r.left = int16_t(std::clamp<int>(r.left, area.left, area.right - width));
  r.top = int16_t(std::clamp<int>(r.top, area.top, area.bottom - height));
  return DisplayRect{r.top, r.left, int16_t(r.top + height), int16_t(r.left + width)};
}

// A frame that covered the whole old screen covers the whole new one; another keeps its size where
// it fits and is only moved inside.
void FollowInFrame(const DisplayRect& before, const DisplayRect& screen) {
  if (!gShellFrame.frameWindow) return;
  const DisplayRect frame = DisplayGetWindowBounds(gShellFrame.frameWindow);
  const bool covered = frame.top <= before.top && frame.left <= before.left && frame.bottom >= before.bottom &&
                       frame.right >= before.right;
  const DisplayRect now = covered ? screen : MovedInside(frame, screen);
  DisplayMoveWindowTo(gShellFrame.frameWindow, now);
  DisplayMoveWindowTo(gShellFrame.clientWindow, now);
  PaintFrame();
}

// A window that the smaller screen cuts on the right comes back left as far as its width lets it, and
// one whose title band fell below the bottom comes back up: windows that still fit stay where they are.
void BringWindowsOnScreen(const DisplayRect& screen) {
  const int16_t band = DisplayMenuBarHeight();
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w)) continue;
    TbRect structure{}, content{};
    TbGetWindowStructureRect(w, &structure);
    TbGetWindowContentRect(w, &content);
    int left = structure.left, top = structure.top;
    // A window from 700 to 1100 on a screen ending at 1000 is 400 wide and moves to 600. One wider
    // than the screen stops at the screen's left edge.
    if (structure.right > screen.right) left = std::max<int>(screen.left, screen.right - (structure.right - structure.left));
    if (structure.top + band > screen.bottom)
      top = std::max<int>(screen.top + band, screen.bottom - (structure.bottom - structure.top));
    if (left == structure.left && top == structure.top) continue;
    // The shift is worked out on the outer rectangle but applied to the content's corner, so the
    // window's borders do not add to the move.
    TbMoveWindow(w, int16_t(content.left + left - structure.left), int16_t(content.top + top - structure.top), false);
  }
}

}  // namespace

// To be called once the display has its new size, since the new screen is read here and only the
// old one is passed in. It looks at the first screen alone.
void FollowScreenResize(const TbRect& before) {
  const DisplayRect screen = DisplayGetScreen(0);
  FollowInFrame(TbToDisplay(before), screen);
  BringWindowsOnScreen(screen);
}

std::string FrameTitle() {
  TbHandle h = TbGetString(kProductNameString);
  if (!h || !*h || TbGetHandleSize(h) < 1) return std::string();
  const auto* text = reinterpret_cast<const unsigned char*>(*h);
  // The string starts with its length byte, which is held to the bytes really there: a handle of
  // 10 bytes gives at most 9 characters, whatever the length says.
  const size_t length = std::min<size_t>(text[0], size_t(TbGetHandleSize(h)) - 1);
  return std::string(reinterpret_cast<const char*>(text + 1), length);
}

// The window is shown last, when its title is set and its background painted. It fails only when a
// frame is open already.
bool CreateFrameWindow(HMODULE instance) {
  char saved[128];
  GetProfileStringA(kPlacementSection, kPlacementKey, "", saved, sizeof saved);
  if (!OpenMainFrame(instance, FrameBoundsFromPlacement(saved))) return false;
  if (const std::string title = FrameTitle(); !title.empty()) {
    unsigned char text[256];
    // The length byte and at most 255 characters fill the 256 bytes exactly; a longer title is
    // cut.
    text[0] = uint8_t(std::min<size_t>(title.size(), 255));
    std::memcpy(text + 1, title.data(), text[0]);
    SetFrameTitle(text);
  }
  ReadAllSectionSettings();
  TbLayerOption(kLayerOptionKeyScriptNotJapanese, TbGetScriptVariable(kTbScriptKeyScript) != kScriptJapanese ? 1 : 0);
  PaintFrame();
  DisplayShowWindow(gShellFrame.frameWindow, true);
  return true;
}

// The accelerators are set only after the frame has opened, so a failed start leaves them as they
// were.
bool StartFrameAndLayer(HMODULE instance) {
  if (gShellFrame.frameWindow) return false;
  GetFileTypeTable();  // loaded once, and handed to the layer as it loads
  if (!CreateFrameWindow(instance)) return false;
  SetMenuAccelerators(kFrameAccelerators, int32_t(std::size(kFrameAccelerators)));
  return true;
}

void BringFrameToFront() {
  if (!gShellFrame.frameWindow) return;
  DisplayShowWindow(gShellFrame.frameWindow, true);
  RestoreFrame();
  FocusFrame();
}

void SaveFramePlacement() {
  if (!gShellFrame.frameWindow) return;
  const DisplayRect r = DisplayGetWindowBounds(gShellFrame.frameWindow);
  // The same order as ParseFramePlacement reads: left, top, right, bottom.
  const std::string text = std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
                           " " + std::to_string(r.bottom);
  WriteProfileStringA(kPlacementSection, kPlacementKey, text.c_str());
}

// The placement must be saved before the frame closes, because SaveFramePlacement writes nothing
// once the window is gone.
void CloseFrameAndLayer() {
  SetMenuAccelerators(nullptr, 0);
  SetFrameDocumentHandler(nullptr);
  SaveFramePlacement();
  CloseMainFrame();
}

// A null handler turns dropped files off: HandleDroppedFiles then answers 0.
void SetFrameDocumentHandler(FrameDocumentProc handler) { DocumentHandler() = handler; }

// Answers 1 only when a file's path went to the handler. A drop over one of the program's windows,
// or outside the frame, is left alone.
int32_t HandleDroppedFiles(const TbEventRecord& event) {
  if (event.what != kTbDropEvent || !gShellFrame.frameWindow || !DocumentHandler()) return 0;
  TbWindowPtr under = nullptr;
  TbFindWindow(event.where, &under);
  const DisplayPoint at = TbToDisplay(event.where);
  const DisplayRect frame = DisplayGetWindowBounds(gShellFrame.frameWindow);
  if (under || at.h < frame.left || at.h >= frame.right || at.v < frame.top || at.v >= frame.bottom) return 0;
  uint8_t kind = 0;
  std::string path;
  // The drop is taken only after the tests of place, so one refused above has not been consumed
  // here.
  if (!DisplayTakeDrop(event.message, &kind, &path)) return 0;
  if (kind != kDisplayDropFile || path.empty()) return 0;
  if (path.size() > kDroppedPathLimit) path.resize(kDroppedPathLimit);
  DocumentHandler()(path);
  return 1;
}
