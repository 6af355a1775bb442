// DialogDrawing: what the system's self-drawn dialogs (the file browser, the colour dialog) draw
// their parts with: the current look's colours with a fallback, texts cut to fit, the baseline that
// centres a text in a box, and the port set up for the dialog and put back after.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbTypes.h"

struct TbPort;
struct TbRegion;

namespace dialog_drawing {

// The look colour of that code, or the fallback when the look has none.
TbRGBColor LookColor(int32_t index, TbRGBColor fallback);
std::u16string Utf16Of(const char* text);
// Draws the text at the pen, cut with an ellipsis so that it stays within `width` pixels.
void DrawFitted(std::u16string text, int16_t width);
bool Inside(TbPoint point, const TbRect& rect);
void FillWith(const TbRect& rect, int32_t lookColor, TbRGBColor fallback);
void TextColor(int32_t lookColor);
void FrameWith(const TbRect& rect, int32_t lookColor);
int16_t Baseline(const TbRect& rect);

// The dialog's port in the interface font, its clip, colours and text put back at the end.
class DialogDrawingPort {
 public:
  explicit DialogDrawingPort(TbDialogPtr dialog);
  ~DialogDrawingPort();
  DialogDrawingPort(const DialogDrawingPort&) = delete;
  DialogDrawingPort& operator=(const DialogDrawingPort&) = delete;

 private:
  TbPort* fSaved;
  TbRegion* fClip;
  int16_t fFont = 0;
  int16_t fSize = 0;
  uint8_t fFace = 0;
  TbRGBColor fFore{};
  TbRGBColor fBack{};
};

}  // namespace dialog_drawing
