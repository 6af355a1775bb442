/*
 * Keeps the virtual screen's windows as heap records listed in the display state, where the list's
 * order is also the stacking. Calls look a handle up in that list before following it, so null or
 * a destroyed window changes nothing and reads as empty. Changes to the picture are reported
 * through DisplayNoteScreenChange, while a change of focus is not.
 */
#include "platform/display/DisplayWindow.h"

#include <algorithm>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayState.h"

struct DisplayWindow {
  HWND parent;
  DisplayRect bounds;
  bool shown = true;
};

namespace {

HWND& Focus() { return CurrentDisplayState().windows.focus; }

std::vector<HWND>& Windows() { return CurrentDisplayState().windows.windows; }

bool Exists(HWND w) { return w && std::find(Windows().begin(), Windows().end(), w) != Windows().end(); }

}  // namespace

HWND DisplayCreateWindow(HWND parent, DisplayRect globalBounds) {
  // An unknown parent gives a top-level window instead of a failure.
  HWND w = new DisplayWindow{Exists(parent) ? parent : nullptr, globalBounds, true};
  Windows().push_back(w);
  DisplayNoteScreenChange();
  return w;
}

void DisplayDestroyWindow(HWND window) {
  if (!Exists(window)) return;
  // Collected first, because each recursive call erases from the list this loop walks. Children go
  // before their parent, so no listed window points to a deleted one.
  std::vector<HWND> children;
  for (HWND w : Windows())
    if (w->parent == window) children.push_back(w);
  for (HWND c : children) DisplayDestroyWindow(c);
  if (Focus() == window) Focus() = nullptr;
  DisplayForgetWindowPixels(window);
  Windows().erase(std::find(Windows().begin(), Windows().end(), window));
  delete window;
  DisplayNoteScreenChange();
}

void DisplayMoveWindowTo(HWND window, DisplayRect globalBounds) {
  if (!Exists(window)) return;
  window->bounds = globalBounds;
  DisplayNoteScreenChange();
}

DisplayRect DisplayGetWindowBounds(HWND window) { return Exists(window) ? window->bounds : DisplayRect{0, 0, 0, 0}; }

HWND DisplayGetParent(HWND window) { return Exists(window) ? window->parent : nullptr; }

// The list of windows runs back to front; children keep their places, which do not count.
void DisplayStackWindows(const HWND* frontToBack, int count) {
  std::vector<HWND>& windows = Windows();
  const std::vector<HWND> before = windows;
  std::vector<HWND> listed;
  // Read from the end to turn front first into back to front. With a, b, c listed back to front, a
  // call naming a then b leaves c, b, a. A window named twice keeps its rearmost place.
  for (int i = count - 1; i >= 0; --i)
    if (Exists(frontToBack[i]) && std::find(listed.begin(), listed.end(), frontToBack[i]) == listed.end())
      listed.push_back(frontToBack[i]);
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [&](HWND w) { return std::find(listed.begin(), listed.end(), w) != listed.end(); }),
                windows.end());
  windows.insert(windows.end(), listed.begin(), listed.end());
  // Restating the present order must not count as a change.
  if (windows != before) DisplayNoteScreenChange();
}

void DisplayShowWindow(HWND window, bool shown) {
  if (!Exists(window) || window->shown == shown) return;
  window->shown = shown;
  DisplayNoteScreenChange();
}

bool DisplayIsWindowShown(HWND window) { return Exists(window) && window->shown; }

std::vector<HWND> DisplayScreenWindows() {
  std::vector<HWND> out;
  for (HWND w : Windows())
    if (!w->parent && w->shown) out.push_back(w);
  return out;
}

HWND SetFocus(HWND window) {
  HWND previous = Focus();
  Focus() = Exists(window) ? window : nullptr;
  return previous;
}

HWND GetFocus() { return Focus(); }

bool IsChild(HWND parent, HWND window) {
  if (!Exists(parent) || !Exists(window)) return false;
  // Starts at the parent, so a window is not its own child.
  for (HWND p = window->parent; p; p = p->parent)
    if (p == parent) return true;
  return false;
}
