/*
 * Keeps a window's array of external controls and redraws, hides or shows them by page.
 * AddExternalControl fills the array, and the page functions go through ForEachControl, which
 * drops an entry whose control has left the window before its pointer is used.
 */
#include "forms/runtime/ExternalControls.h"

#include "forms/runtime/VFormWindow.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFrameIterator.h"

namespace {

// A dialog may have deleted its control since adding it: only a frame still in the window is touched.
bool InWindow(VFormWindow& window, const VFrame* control) {
  VFrameIterator frames(&window, true);
  for (VFrame* f = frames.First(); f; f = frames.Next())
    if (f == control) return true;
  return false;
}

template <typename Visit>
void ForEachControl(VFormWindow& window, Visit visit) {
  AExternalControlArray* controls = window.ExternalControls();
  if (!controls) return;
  // Runs from the end because entries are deleted on the way, which in a forward walk would shift
  // those still to come.
  for (int32_t i = controls->GetCount() - 1; i >= 0; --i) {
    AExternalControlArray::Entry entry{};
    controls->GetAt(i, &entry);
    if (!InWindow(window, entry.control)) {
      controls->DeleteAt(i);
      continue;
    }
    // The visitor changes a copy, so a changed flag is put back by deleting and adding. The sort
    // key is the control's address alone, so the entry returns to its place and the walk stays in
    // step.
    const uint8_t hidden = entry.hiddenByPage;
    visit(entry);
    if (entry.hiddenByPage != hidden) {
      controls->DeleteAt(i);
      controls->Add(&entry);
    }
  }
}

}  // namespace

int32_t AExternalControlArray::CompareElements(const void* a, const void* b) const {
  const auto x = reinterpret_cast<uintptr_t>(static_cast<const Entry*>(a)->control);
  const auto y = reinterpret_cast<uintptr_t>(static_cast<const Entry*>(b)->control);
  return x < y ? -1 : x > y ? 1 : 0;
}

AExternalControlArray* AddExternalControl(VFormWindow& window, VFrame* control, int16_t page) {
  AExternalControlArray* controls = window.ExternalControls();
  if (!controls) {
    controls = new AExternalControlArray(&window);
    window.SetExternalControls(controls);
  }
  if (!control) return controls;
  AExternalControlArray::Entry entry{control, page, 0, 0};
  const int32_t known = controls->IndexOf(&entry);
  // The old entry goes first, so that a control has one entry and one page.
  if (known >= 0) controls->DeleteAt(known);
  controls->Add(&entry);
  return controls;
}

void ShowExternalControls(VFormWindow& window, int16_t page) {
  ForEachControl(window, [page](AExternalControlArray::Entry& entry) {
    if (entry.page == page && !entry.hiddenByPage && entry.control->IsVisible())
      entry.control->Invalidate(kRedrawLater);
  });
}

void UpdateExternalControls(VFormWindow& window, int16_t page) {
  ForEachControl(window, [page](AExternalControlArray::Entry& entry) {
    // Only a control that is visible now gets the flag, so one hidden by other means stays hidden
    // when its page returns.
    if (entry.page != page && entry.control->IsVisible() && !entry.hiddenByPage) {
      entry.hiddenByPage = 1;
      entry.control->SetVisible(false);
    } else if (entry.page == page && entry.hiddenByPage) {
      entry.hiddenByPage = 0;
      entry.control->SetVisible(true);
    }
  });
}

void DisposeExternalControls(VFormWindow& window) {
  delete window.ExternalControls();
  window.SetExternalControls(nullptr);
}
