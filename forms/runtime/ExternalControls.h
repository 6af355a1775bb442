// ExternalControls: toolbox controls that a dialog places in a form window beside the form's own
// objects, each belonging to one page of the form. The window keeps them in one array, made on the
// first addition; a page change hides the controls of the other pages and shows again those of the
// page it goes to, and the array goes with the window (the controls stay the window's).
#pragma once

#include <cstdint>

#include "toolbox/values/VArray.h"

class VFormWindow;
class VFrame;

class AExternalControlArray : public VArray {
 public:
  struct Entry {
    VFrame* control;
    int16_t page;
    uint8_t hiddenByPage;  // hidden by a page change, shown again when its page comes back
    uint8_t spare;
  };
  explicit AExternalControlArray(VFormWindow* window)
      : VArray(int16_t(sizeof(Entry)), 4, kArrayKeepSorted), fWindow(window) {}
  VFormWindow* GetWindow() const { return fWindow; }
  // Kept in the order of the controls' addresses.
  int32_t CompareElements(const void* a, const void* b) const override;

 private:
  VFormWindow* fWindow;
};

// Makes the window's array when it has none; with a control, adds it (a control added again moves to
// the page given). Answers the array.
AExternalControlArray* AddExternalControl(VFormWindow& window, VFrame* control, int16_t page);
// Draws every control of the page that no page change hid.
void ShowExternalControls(VFormWindow& window, int16_t page);
// Hides the visible controls of the other pages and shows again the page's controls a change hid.
void UpdateExternalControls(VFormWindow& window, int16_t page);
// Deletes the array, not the controls.
void DisposeExternalControls(VFormWindow& window);
