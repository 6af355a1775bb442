// VDropWindow: the plain pop-up window that holds an open drop-down's list. Its host frame is the
// drop-down, so that the messages of its frames reach the drop-down; it is not in the focus order
// and the keyboard focus stays with the drop-down while it is shown.
#pragma once

#include "toolbox/views/VWindow.h"

class VDropDown;

constexpr int16_t kWindowPopup = 7;

// The line round the open list, in pixels.
constexpr int32_t kDropFrame = 1;

class VDropWindow : public VWindow {
 public:
  explicit VDropWindow(VDropDown* dropDown);

  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  void PrepareToClose() override;
  // A line round the open list, which lies inside it.
  void Draw(VPainter& painter) override;

  VDropDown* GetDropDown() const { return fDropDown; }

 private:
  VDropDown* fDropDown;
};
