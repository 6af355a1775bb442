/*
 * Opens a plug-in window for a report's text and passes the text to the plug-in that owns the
 * area. The plug-in is looked up by number and its area command by name before anything is opened,
 * so a missing one costs no window. The window's bounds come from a resource in the plug-in's own
 * file, or from the screen when that gives no usable size. The text then travels in a temporary
 * handle, through a direct call to the plug-in's entry.
 */
#include "services/quickreport/QRSpreadsheetArea.h"

#include <algorithm>
#include <cstring>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr unsigned char kAreaName[] = "\x0a%_Q9 View";
constexpr int16_t kWindowTitles = 659;
constexpr int16_t kSpreadsheetTitle = 6;
constexpr int16_t kAreaWindowKind = 8;

// The port current before the window opened is current again however it ends.
struct SavedPort {
  // Read when the object is made, so it has to be declared before the window is opened.
  TbPort* port = TbGetPort();
  ~SavedPort() { TbSetPort(port); }
};

// The window's width and height from the 'WNDX' of the area's kind in its plug-in's resources (the
// first two words); false without one.
bool AreaWindowSize(int16_t command, int16_t* width, int16_t* height) {
  const PluginCommand* c = PluginCommandAt(command);
  const PluginEntry* plugin = c ? PluginTableAt(c->routine.plugin) : nullptr;
  if (!plugin || plugin->resFile < 0) return false;
  const int16_t saved = TbCurResFile();
  TbUseResFile(plugin->resFile);
  TbHandle description = TbGet1Resource(TbFourCC("WNDX"), c->routine.routine);
  // The current resource file is shared by the whole process, so it is set back before the result
  // is looked at and each return below leaves it as it was.
  TbUseResFile(saved);
  // Two 16-bit words are read, which takes at least 4 bytes.
  if (!description || TbGetHandleSize(description) < 4) return false;
  int16_t words[2];
  std::memcpy(words, *description, sizeof words);
  if (words[0] <= 0 || words[1] <= 0) return false;
  *width = words[0], *height = words[1];
  return true;
}

// Staggered by the open plug-in areas below the menu bar, kept on the screen.
TbRect AreaWindowBounds(int16_t command) {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  const int16_t menuBar = VSystem::GetMenuBarHeight();
  const int16_t n = PluginWindowCount();
  int16_t width = 0, height = 0;
  TbRect r{};
  if (AreaWindowSize(command, &width, &height)) {
    // Each open area moves the next window 10 to the right and 18 down: with two open, left is 30
    // and top is the menu bar's height plus 58.
    r.left = int16_t(n * 10 + 10);
    r.top = int16_t(menuBar + 20 + n * 18 + 2);
    r.right = int16_t(r.left + width);
    r.bottom = int16_t(r.top + height);
  } else {
    // Without a size the window fills the screen, less a margin of 10 and 30 below the menu bar.
    r = TbRect{int16_t(screen.top + menuBar + 30), int16_t(screen.left + 10), int16_t(screen.bottom - 10),
               int16_t(screen.right - 10)};
  }
  // The shifts are zero or negative, so a window is moved only left or up, keeping its size: a
  // right edge of 1100 on a screen ending at 1024 gives -76.
  const int16_t dh = int16_t(std::min(0, screen.right - r.right)), dv = int16_t(std::min(0, screen.bottom - r.bottom));
  r.left = int16_t(r.left + dh), r.right = int16_t(r.right + dh);
  r.top = int16_t(r.top + dv), r.bottom = int16_t(r.bottom + dv);
  return r;
}

}  // namespace

bool SpreadsheetAreaAvailable() {
  const PluginEntry* e = PluginTableAt(FindPlugInByNumber(kSpreadsheetPluginNumber));
  return e && e->active;
}

bool ShowInSpreadsheetArea(const std::string& sylk) {
  const int16_t plugin = FindPlugInByNumber(kSpreadsheetPluginNumber);
  if (plugin == 0) return false;
  const int16_t command = FindPluginAreaCommand(kAreaName);
  if (command == 0) return false;
  SavedPort saved;
  unsigned char title[256] = {0};
  TbGetIndString(title, kWindowTitles, kSpreadsheetTitle);
  // The number is raised before the window opens, so a failed attempt uses one up too.
  const std::string counter = std::to_string(++CurrentQuickReportState().spreadsheetWindows);
  // The first byte of the title is its length, which can be 255 at most. A title of 12 characters
  // and the counter 3 put the digit in byte 13 and make the length 13; digits beyond the limit are
  // cut.
  const size_t room = std::min<size_t>(counter.size(), 255 - title[0]);
  std::memcpy(title + 1 + title[0], counter.data(), room);
  title[0] = uint8_t(title[0] + room);
  TbWindowPtr window = OpenPluginWindow(kAreaName, AreaWindowBounds(command), title, kAreaWindowKind, true);
  const PluginWindowEntry* entry = PluginWindowAt(FindPluginAreaIndex(window));
  if (!entry) return false;
  int32_t area = entry->areaData;
  TbHandle block = TbNewHandle(int32_t(sylk.size()));
  if (!block) {
    ClosePluginWindow(window, true);
    return false;
  }
  if (!sylk.empty()) std::memcpy(*block, sylk.data(), sylk.size());
  // The plug-in receives the addresses of these two locals, so both must live until the call
  // returns. The handle is disposed here whether or not the call succeeded.
  void* parameters[2] = {&area, &block};
  int32_t result = 0;
  const bool called = CallPluginEntry(plugin, kSpreadsheetTextCommand, parameters, &result, true);
  TbDisposeHandle(block);
  if (!called) ClosePluginWindow(window, true);
  return called;
}
