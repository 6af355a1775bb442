// QRTextMeasuring: the quick report's common measuring layer: one painter without a surface that
// every size computation sets its font on, the six icons of the summary operations, the measuring
// and line breaking of a multi-line text, a text drawn clipped to a box, points to screen pixels.
#pragma once

#include <cstdint>
#include <vector>

class VPainter;
class VString;
class VValue;

// The icon of one summary operation: its size and the operation it stands for. The icons are drawn
// as the operation's sign in a framed square, so they need no picture resources.
struct QROperationIcon {
  int16_t width = 16;
  int16_t height = 16;
  uint8_t operation = 0;  // the bit of the break line's operations
};

// The painter, made on first request and kept; null only when memory runs out (asked again next time).
VPainter* GetQRMeasuringPainter();
// Index 0 to 5 in the order of the operation bits; null for any other index.
const QROperationIcon* GetQROperationIcon(int32_t index);
void DrawQROperationIcon(VPainter& painter, const QROperationIcon& icon, int32_t x, int32_t y);

// The painter carries the font. A width in of 0: cut at carriage returns, width out the widest
// piece; otherwise wrapped to the width, which is left as it was.
void MeasureQRText(VPainter& painter, const VString& text, int32_t* width, int32_t* height);
// Pairs (start, end) of 0-based positions, one per line, end exclusive.
std::vector<int16_t> BreakQRTextIntoLines(VPainter& painter, const VString& text, int32_t maxWidth);
// Justification 0 left, 1 centre, -1 right; flags bit 1 keeps the text on one line.
void DrawQRTextInBox(VPainter& painter, const VValue& text, int16_t justification, int32_t flags, int32_t x,
                     int32_t y, int32_t width, int32_t height);
void DrawQROutline(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height);
double QRPointsToScreenPixels(double points);
