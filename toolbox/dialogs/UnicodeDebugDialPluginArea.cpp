/*
 * Draws a framed white box with one large UTF-16 unit in its middle. The setters store the unit or
 * the face and invalidate the area, and Draw paints from that stored state.
 */
#include "toolbox/dialogs/UnicodeDebugDialPluginArea.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"

UnicodeDebugDialPluginArea::UnicodeDebugDialPluginArea(VObject* dialog, const unsigned char* name, AreaCallData* data)
    : VPlugIn(dialog, name, data) {}

UnicodeDebugDialPluginArea::~UnicodeDebugDialPluginArea() = default;

// The separate flag lets unit 0 count as a chosen character too.
void UnicodeDebugDialPluginArea::SetCharacter(char16_t unit) {
  fCharacter = unit;
  fCharacterShown = 1;
  Invalidate(1);
}

void UnicodeDebugDialPluginArea::SetFontName(const std::string& name) {
  fFontName = name;
  Invalidate(1);
}

// The character fills three quarters of the area's height, centred on one line.
void UnicodeDebugDialPluginArea::Draw(VPainter& painter) {
  const int32_t width = GetWidth(), height = GetHeight();
  painter.SetFillRGBComponents(255, 255, 255);
  painter.FillRectCoords(0, 0, width, height);
  painter.SetLineRGBComponents(0, 0, 0);
  painter.FrameRectCoords(0, 0, width, height);
  painter.SetTextRGBComponents(0, 0, 0);
  // The quarter is a whole-number division: a height of 100 gives size 75, a height of 10 gives 8.
  painter.SetFontSize(height - height / 4, true);
  painter.ClearStyle();
  if (!fFontName.empty()) {
    VStr<255> face;
    face.FromCString(fFontName.c_str(), kCharSetMac);
    painter.SetFontName(face);
  }
  // Until SetCharacter has run, the area stays an empty framed box.
  if (!fCharacterShown) return;
  VStr<4> text;
  text.FromUniChars(&fCharacter, 0, 1);
  const int16_t textMode = painter.SetTextMode(1);
  painter.DrawTextInBox(text, 1, 1, 0, 0, width, height, true);
  painter.SetTextMode(textMode);
}
