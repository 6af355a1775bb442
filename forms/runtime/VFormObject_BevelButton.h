// VFormObject_BevelButton: bevel buttons (active kinds 18 push, 19 check and 20 radio), drawn by the
// form's look from the parameter string of their format (title, pictures, placement, style,
// margins, pop-up menu), which the bevel block parses and lays out. Values, keys and focus are the
// control's; a click on the pop-up arrow part raises the arrow event (38) with the pop-up state 4
// while its methods run. A bevel whose whole button opens its menu is held: kept still past the
// double-click time it raises the long-click event (39) with the pop-up state 1; released sooner
// over the button it presses it. Any other click presses the button.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/runtime/VFormObject_Control.h"

class VI_BevelInfoBlock;
class VPainter;
struct TbRect;

// The rectangle cut to the current port's rectangle and the bounds of its visible region.
void ClipToVisibleContent(TbRect* rect);
// Records what a window's port already shows inside the rectangle as a picture and draws it back,
// the port's state kept; nothing for a printing, recording or buffered port.
void RedrawScreenPixelsAsPicture(VPainter& port, const TbRect& rect);

class VFormObject_BevelButton : public VFormObject_Control {
 public:
  VFormObject_BevelButton(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  ~VFormObject_BevelButton() override;

  void Draw(VPainter& painter) override { DrawBevelButtonObject(painter); }
  void DrawBevelButtonObject(VPainter& painter);
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  // A press on the arrow part raises its event, one on a button whose whole face opens the menu is
  // held for a long click; others press the button.
  void TrackBevelButton(int32_t clickCount, int16_t v, int16_t h);
  bool WantsMouseStillDown() const override;
  void MouseStillDown(int16_t v, int16_t h) override;
  void MouseUp(int16_t v, int16_t h) override;
  // Between the press and its end on a bevel that takes long clicks.
  bool IsHeld() const { return fHeld; }

  // The bevel block, read from the format at first use and again after the format changed.
  VI_BevelInfoBlock* GetBevelBlock();
  void FormatChanged();
  // The font's size or style changes the title's layout: the block is read again.
  void SetFontSize(int16_t size) override;
  void SetFontStyle(uint8_t style) override;
  // -1 at rest; 4 while the arrow event is delivered, 1 while a long click's is.
  int32_t GetBevelMenuState() const { return fMenuState; }
  void SetBevelMenuState(int32_t state) { fMenuState = state; }

 private:
  // The long click once the press has been held still long enough (the window's passes while the
  // button is down call MouseStillDown, moved or not).
  void CheckLongClick();

  std::unique_ptr<VI_BevelInfoBlock> fBlock;
  int32_t fMenuState = -1;
  bool fHeld = false;
  bool fHeldStill = false;  // not moved more than 2 pixels since the press
  uint32_t fHeldSince = 0;
  int16_t fHeldV = 0, fHeldH = 0;
};
