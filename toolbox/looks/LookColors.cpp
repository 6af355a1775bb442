/*
 * Computes blends and averages of colours, and applies the averages to the current port.
 */
#include "toolbox/looks/LookColors.h"

#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/ToolboxColors.h"

namespace {

// Repeats the byte in both halves of the 16-bit component: 0x96 becomes 0x9696.
uint16_t Widened(uint32_t byte) { return uint16_t(byte * 257); }

bool IsWhite(const TbRGBColor& c) { return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF; }

}  // namespace

TbRGBColor BlendColors(const TbRGBColor& a, const TbRGBColor& b, int32_t weight, bool whiteRule) {
  if (whiteRule && IsWhite(b)) return a;
  auto mix = [weight](uint16_t x, uint16_t y) {
    // The low byte stands for the component, as in widened colours. With weight 128, low bytes 200
    // and 100 give 150.2, cut to 150. A weight from 0 to 255 keeps the result within a byte.
    double v = weight / 255.0 * (x & 0xFF) + (255 - weight) / 255.0 * (y & 0xFF);
    return Widened(uint32_t(v));
  };
  return TbRGBColor{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

TbRGBColor BlendHighlight(int32_t weight) {
  TbRGBColor highlight, face;
  ColorRefToRGB(GetSysColor(COLOR_HIGHLIGHT), &highlight);
  ColorRefToRGB(GetSysColor(COLOR_BTNFACE), &face);
  return BlendColors(highlight, face, weight, false);
}

void AverageColors(const TbRGBColor& a, const TbRGBColor& b, TbRGBColor* out) {
  *out = TbRGBColor{uint16_t((a.red + b.red) / 2), uint16_t((a.green + b.green) / 2),
                    uint16_t((a.blue + b.blue) / 2)};
}

// SetForeToMidColor ends here, so calling it again moves the fore colour closer to the back
// colour.
void SetForeToAverage(const TbRGBColor& a, const TbRGBColor& b) {
  TbRGBColor average;
  AverageColors(a, b, &average);
  TbRGBForeColor(&average);
}

void SetForeToMidColor() {
  TbRGBColor fore, back;
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  SetForeToAverage(fore, back);
}
