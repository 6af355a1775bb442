#include "app/shell/WindowsMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/structure/TableChooser.h"
#include "app/shell/UserModeWindow.h"
#include "platform/porting/TbDialogs.h"

namespace {

// Each cascaded window steps by one title bar and its line.
constexpr int16_t kDocumentTitleHeight = 19;
constexpr int16_t kCascadeStep = kDocumentTitleHeight + 1;
// A cascaded window keeps its size unless it would reach past the area; it never gets smaller than this.
constexpr int16_t kSmallestCascadedSide = 100;

// Back to front, so that the window in front ends on top of the pile.
std::vector<TbWindowPtr> ArrangedWindowsBackFirst() {
  std::vector<TbWindowPtr> windows;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (IsArrangedWindow(w)) windows.push_back(w);
  std::reverse(windows.begin(), windows.end());
  return windows;
}

// The offsets of the content from the structure's edges.
struct FrameEdges {
  int16_t left, top, right, bottom;
};

FrameEdges EdgesOf(TbWindowPtr w) {
  TbRect s{}, c{};
  TbGetWindowStructureRect(w, &s);
  TbGetWindowContentRect(w, &c);
  return FrameEdges{int16_t(c.left - s.left), int16_t(c.top - s.top), int16_t(s.right - c.right), int16_t(s.bottom - c.bottom)};
}

// The structure placed with its top left at (h, v), sized to `width` x `height` when it can be.
void PlaceStructure(TbWindowPtr w, int16_t h, int16_t v, int16_t width, int16_t height) {
  const FrameEdges e = EdgesOf(w);
  TbMoveWindow(w, int16_t(h + e.left), int16_t(v + e.top), false);
  if (!TbIsWindowSizable(w)) return;
  const int16_t contentWidth = int16_t(width - e.left - e.right), contentHeight = int16_t(height - e.top - e.bottom);
  if (contentWidth > 0 && contentHeight > 0) TbSizeWindow(w, contentWidth, contentHeight, true);
}

}  // namespace

bool IsArrangedWindow(TbWindowPtr w) {
  if (!TbIsWindowVisible(w) || TbIsDialog(w) || TbGetWindowKind(w) == kTbMenuWindowKind) return false;
  if (TbWindowTitleHeight(TbGetWindowProcID(w)) < kDocumentTitleHeight) return false;
  return !IsUserModeMainWindow(w);
}

void CascadeWindows() {
  TbRect area{};
  TbGetDocumentArea(&area);
  int16_t h = area.left, v = area.top;
  for (TbWindowPtr w : ArrangedWindowsBackFirst()) {
    TbRect s{};
    TbGetWindowStructureRect(w, &s);
    if (v + kSmallestCascadedSide > area.bottom || h + kSmallestCascadedSide > area.right) {
      h = area.left;  // the pile starts again at the top left when the area is used up
      v = area.top;
    }
    const int16_t width = int16_t(std::min<int32_t>(s.right - s.left, area.right - h));
    const int16_t height = int16_t(std::min<int32_t>(s.bottom - s.top, area.bottom - v));
    PlaceStructure(w, h, v, width, height);
    h = int16_t(h + kCascadeStep);
    v = int16_t(v + kCascadeStep);
  }
}

void TileWindows() {
  const std::vector<TbWindowPtr> windows = ArrangedWindowsBackFirst();
  if (windows.empty()) return;
  TbRect area{};
  TbGetDocumentArea(&area);
  const int count = int(windows.size());
  const int columns = int(std::ceil(std::sqrt(double(count))));
  const int rows = (count + columns - 1) / columns;
  const int width = (area.right - area.left) / columns, height = (area.bottom - area.top) / rows;
  // The window in front takes the first cell.
  for (int i = 0; i < count; ++i) {
    TbWindowPtr w = windows[size_t(count - 1 - i)];
    const int column = i % columns, row = i / columns;
    PlaceStructure(w, int16_t(area.left + column * width), int16_t(area.top + row * height), int16_t(width),
                   int16_t(height));
  }
}

bool DoWindowsMenuChoice(int16_t item) {
  if (item == kWindowsCascadeItem) CascadeWindows();
  else if (item == kWindowsTileItem) TileWindows();
  else if (item == kWindowsTablesItem) ToggleChooser();
  else return false;
  return true;
}
