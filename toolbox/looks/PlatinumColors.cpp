// VI_Handler_Platinum: the grey and accent ramps, the look's standard colours, the tinted greys of
// coloured ridges and gauges, and the conversions between RGB, HSL and HSV they go through.
#include <algorithm>
#include <cmath>

#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/system/ColorWrappers.h"

namespace {

constexpr uint16_t kFull = 0xFFFF;

TbRGBColor Grey(uint16_t level) { return TbRGBColor{level, level, level}; }

double Unit(uint16_t c) { return c / 65535.0; }

// Clamping comes first because rounding can push a component slightly outside 0 to 1, and a double
// out of range must not be converted to an unsigned integer. The fraction is cut off: 0.5 gives
// 32767.
uint16_t Scaled(double f) { return uint16_t(std::clamp(f, 0.0, 1.0) * 65535.0); }

// One channel of the HSL conversion, with the hue in turns. It rises from m1 to m2, stays there,
// falls and rests at m1: with m1 0 and m2 1, a hue of 1/12 gives 0.5. Callers shift the hue by a
// third at most, so one wrap is enough.
double HueToComponent(double m1, double m2, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
  return m1;
}

// The hue by the sector of the largest component, in sixths of a turn.
double HueSixths(double r, double g, double b, double max, double d) {
  // d must not be 0. When red is largest and blue exceeds green the result is negative, and the
  // callers add a full turn.
  if (max == r) return (g - b) / d;
  if (max == g) return 2 + (b - r) / d;
  return 4 + (r - g) / d;
}

}  // namespace

// Index 3 gives 0xEEEE, 4 gives 0xDDDD, and 15 or more stays at 0x2222. Both 1 and 2 come out
// white.
void GetPlatinumGrey(int16_t index, TbRGBColor* out) {
  if (index <= 0) {
    *out = Grey(0);
  } else if (index == 1) {
    *out = Grey(kFull);
  } else {
    *out = Grey(uint16_t((17 - std::min<int16_t>(index, 15)) * 0x1111));
  }
}

// Indexes 0 and 1 are shared with the grey ramp; negative ones and those above 12 give black.
void GetPlatinumAccent(int16_t index, TbRGBColor* out) {
  switch (index) {
    case 0: case 1: GetPlatinumGrey(index, out); return;
    case 2: *out = Grey(0xEFEF); return;
    case 3: case 4: *out = TbRGBColor{0xCECE, 0xCECE, 0xFFFF}; return;
    case 5: case 6: case 7: *out = TbRGBColor{0x9C9C, 0x9C9C, 0xFFFF}; return;
    case 8: case 9: *out = TbRGBColor{0x6363, 0x6363, 0xCECE}; return;
    case 10: case 11: *out = TbRGBColor{0x3131, 0x3131, 0x9C9C}; return;
    case 12: *out = TbRGBColor{0x0000, 0x0000, 0x8C8C}; return;
    default: *out = Grey(0); return;
  }
}

// Keeps the tint's hue and saturation but takes its lightness from the grey ramp. Black and white
// stay untinted. As out is written before tint is read, the two must not be the same variable.
void GetTintedPlatinumGrey(int16_t index, const TbRGBColor* tint, TbRGBColor* out) {
  GetPlatinumGrey(index, out);
  if (index <= 1) return;
  TbRGBColor hsl;
  RGBToHSL(*tint, &hsl);
  hsl.blue = out->red;
  HSLToRGB(hsl, out);
}

// The result travels in a colour record: red holds the hue, green the saturation and blue the
// lightness, each from 0 to 65535. Pure red becomes 0, 65535, 32767. A grey has no hue, so hue and
// saturation stay 0, which also avoids dividing by zero.
void RGBToHSL(const TbRGBColor& rgb, TbRGBColor* hsl) {
  const double r = Unit(rgb.red), g = Unit(rgb.green), b = Unit(rgb.blue);
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2;
  double h = 0, s = 0;
  if (max != min) {
    const double d = max - min;
    s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    h = HueSixths(r, g, b, max, d) * 60;
    if (h < 0) h += 360;
  }
  *hsl = TbRGBColor{Scaled(h / 360), Scaled(s), Scaled(l)};
}

void HSLToRGB(const TbRGBColor& hsl, TbRGBColor* rgb) {
  const double h = Unit(hsl.red), s = Unit(hsl.green), l = Unit(hsl.blue);
  // Without saturation the lightness is copied unchanged, so greys suffer no rounding.
  if (s == 0) {
    *rgb = Grey(hsl.blue);
    return;
  }
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s, m1 = 2 * l - m2;
  *rgb = TbRGBColor{Scaled(HueToComponent(m1, m2, h + 1.0 / 3)), Scaled(HueToComponent(m1, m2, h)),
                    Scaled(HueToComponent(m1, m2, h - 1.0 / 3))};
}

// Uses other scales than RGBToHSL: hue and saturation run from 0 to 1, the value from 0 to 257, as
// it is the largest component divided by 255. HSVToRGB multiplies by 255 again.
void RGBToHSV(const TbRGBColor& rgb, double* hue, double* saturation, double* value) {
  const double r = rgb.red, g = rgb.green, b = rgb.blue;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  *value = max / 255;
  *saturation = max == 0 ? 0 : (max - min) / max;
  *hue = 0;
  if (max == min) return;
  *hue = HueSixths(r, g, b, max, max - min) / 6;
  if (*hue < 0) *hue += 1;
}

void HSVToRGB(double hue, double saturation, double value, TbRGBColor* rgb) {
  auto component = [](double c) { return uint16_t(std::clamp(c * 255 + 0.5, 0.0, 65535.0)); };
  if (saturation == 0) {
    *rgb = Grey(component(value));
    return;
  }
  // A negative hue counts as 0, and one of 1 or more wraps, 1.25 becoming 0.25. The whole part of
  // six picks the sector and f the position in it. Hue 0.5 with saturation 1 gives sector 3 and f
  // 0, hence no red and full green and blue.
  const double six = std::fmod(std::max(hue, 0.0), 1.0) * 6;
  const int sector = int(six);
  const double f = six - sector, v = value;
  const double p = v * (1 - saturation), q = v * (1 - saturation * f), t = v * (1 - saturation * (1 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  *rgb = TbRGBColor{component(r), component(g), component(b)};
}

// Numbers from -4 to -1 take the accent ramp and ignore lightness; others ignore accent and keep
// their own hue and saturation. Pure red at lightness 0xDDDD becomes about 0xFFFF, 0xBBBB, 0xBBBB.
TbRGBColor PlatinumSetColor(int32_t colorNumber, int16_t accent, uint16_t lightness) {
  TbRGBColor out;
  if (colorNumber >= -4 && colorNumber <= -1) {
    GetPlatinumAccent(accent, &out);
    return out;
  }
  TbRGBColor base;
  LongToRGB(colorNumber, &base);
  TbRGBColor hsl;
  RGBToHSL(base, &hsl);
  hsl.blue = lightness;
  HSLToRGB(hsl, &out);
  return out;
}

// An unknown code returns false and leaves out untouched.
bool VI_Handler_Platinum::GetLookColor(int32_t code, TbRGBColor& out) {
  switch (code) {
    case -1: out = Grey(0); return true;
    case -2: case -5: out = Grey(0xDDDD); return true;
    case -3: out = Grey(0x8888); return true;
    case -4: out = Grey(kFull); return true;
    case -6: out = Grey(0xEEEE); return true;
    default: return false;
  }
}

int16_t VI_Handler_Platinum::GetObjectLook(VIObj& object) {
  const int16_t look = object.data.borderStyle;
  // Style 6 depends on the object type: the listed types become 4, the sunken look, and others -1,
  // for which DrawPlainObject has no border branch.
  if (look != 6) return look;
  switch (object.data.objectType) {
    case 0: case 1: case 6: case 18: case 22: case 23: case kNoObjectType: return 4;
    default: return -1;
  }
}
