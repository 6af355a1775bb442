// TextScrollBars: the vertical scroll bar the runtime draws beside an area it scrolls by lines (the
// scrollable areas over arrays, and text areas whose entry settings ask for one), and the wrapping
// of a text area's text into the lines it shows when it is not being edited. The bar is the
// runtime's own drawing in the look's elements, not a control of the porting layer: a press on it
// is taken at once, as every press of a form is, and the thumb follows the mouse while it stays down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"

class VPainter;

constexpr int16_t kFormBarWidth = 16;

// The bar's parts by the porting layer's part codes.
enum : int16_t {
  kBarPartNone = 0,
  kBarPartUp = 20,
  kBarPartDown = 21,
  kBarPartPageUp = 22,
  kBarPartPageDown = 23,
  kBarPartThumb = 129,
};

// Where the bar stands: the first line shown, the last possible first line and the lines a page holds.
struct BarPosition {
  int32_t first = 0;
  int32_t most = 0;
  int32_t page = 1;
};

// The bar along the right edge of the area, of the system's width; empty when the area is too narrow.
// The width of a text of the program's character set in the painter's font.
float TextWidth(VPainter& painter, const std::string& text);
// The text's lines wrapped at the width in the painter's font: the widest line and their height.
void MeasureWrappedText(VPainter& painter, const std::string& text, int32_t wrapAt, int32_t* width, int32_t* height);
ObjectRect VerticalBarRect(const ObjectRect& area);
void DrawVerticalBar(VPainter& painter, const ObjectRect& bar, const BarPosition& position);
int16_t VerticalBarPartAt(const ObjectRect& bar, const BarPosition& position, int16_t v);
// The first line a part gives: a line up or down, a page up or down, kept within 0 to the maximum.
int32_t StepVerticalBar(const BarPosition& position, int16_t part);
// The first line that puts the thumb's top at v less grab (the distance from its top where it was pressed).
int32_t VerticalBarValueAt(const ObjectRect& bar, const BarPosition& position, int16_t v, int16_t grab);
void VerticalBarThumb(const ObjectRect& bar, const BarPosition& position, int16_t* top, int16_t* bottom);

// The bar along the bottom of an area whose text does not wrap, left of the vertical bar when it has
// one too; its position counts pixels. The parts are those of the vertical bar, left for up.
ObjectRect HorizontalBarRect(const ObjectRect& area, bool besideVertical);
void DrawHorizontalBar(VPainter& painter, const ObjectRect& bar, const BarPosition& position);
int16_t HorizontalBarPartAt(const ObjectRect& bar, const BarPosition& position, int16_t h);
// The arrows move a few pixels, the track a page.
int32_t StepHorizontalBar(const BarPosition& position, int16_t part);
int32_t HorizontalBarValueAt(const ObjectRect& bar, const BarPosition& position, int16_t h, int16_t grab);
void HorizontalBarThumb(const ObjectRect& bar, const BarPosition& position, int16_t* left, int16_t* right);

// The text broken at its returns only (a return followed by a line feed is one break); an empty text
// has no lines.
std::vector<std::string> SplitTextLines(const std::string& text);

// The text broken at its returns and wrapped at spaces to the width with the painter's current font;
// a word wider than the width is cut where it no longer fits. An empty text has no lines.
std::vector<std::string> WrapTextLines(VPainter& painter, const std::string& text, int32_t width);

// The number of lines the text wraps into at the rectangle's width in that font, measured in the
// current port (in a port of its own when there is none); 0 for an empty text.
int32_t CountTextLines(const std::string& text, const ObjectRect& rect, int16_t font, int16_t size, uint8_t style);
