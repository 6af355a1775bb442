// The tables are the system's own: four greys at depth 2; sixteen named colours at depth 4; at
// depth 8 the 6 x 6 x 6 cube of the levels 0xFF, 0xCC ... 0x00 without black, then ten more levels
// each of red, green, blue and grey, and black.
#include "toolbox/graphics/DefaultColorTables.h"

namespace {

struct Rgb16 {
  uint16_t r, g, b;
};

constexpr uint16_t kGreys2[4] = {0xFFFF, 0xACAC, 0x5555, 0x0000};

constexpr Rgb16 kColors4[16] = {
    {0xFFFF, 0xFFFF, 0xFFFF}, {0xFC00, 0xF37D, 0x052F}, {0xFFFF, 0x648A, 0x028C}, {0xDD6B, 0x08C2, 0x06A2},
    {0xF2D7, 0x0856, 0x84EC}, {0x46E3, 0x0000, 0xA53E}, {0x0000, 0x0000, 0xD400}, {0x0241, 0xAB54, 0xEAFF},
    {0x1F21, 0xB793, 0x1431}, {0x0000, 0x64AF, 0x11B0}, {0x5600, 0x2C9D, 0x0524}, {0x90D7, 0x7160, 0x3A34},
    {0xC000, 0xC000, 0xC000}, {0x8000, 0x8000, 0x8000}, {0x4000, 0x4000, 0x4000}, {0x0000, 0x0000, 0x0000},
};

// The levels between the cube's, from light to dark.
constexpr uint8_t kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b) { return RGBQUAD{b, g, r, 0}; }

RGBQUAD Quad(const Rgb16& c) { return Quad(uint8_t(c.r >> 8), uint8_t(c.g >> 8), uint8_t(c.b >> 8)); }

std::vector<RGBQUAD> Table8() {
  std::vector<RGBQUAD> table;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        if (r + g + b < 15) table.push_back(Quad(uint8_t(0xFF - 0x33 * r), uint8_t(0xFF - 0x33 * g), uint8_t(0xFF - 0x33 * b)));
  for (int channel = 0; channel < 4; ++channel)
    for (uint8_t v : kRamp)
      table.push_back(Quad(channel == 0 || channel == 3 ? v : 0, channel == 1 || channel == 3 ? v : 0,
                           channel == 2 || channel == 3 ? v : 0));
  table.push_back(Quad(0, 0, 0));
  return table;
}

}  // namespace

std::vector<RGBQUAD> DefaultColorTable(int32_t depth) {
  switch (depth) {
    case 1:
      return {Quad(0xFF, 0xFF, 0xFF), Quad(0, 0, 0)};
    case 2: {
      std::vector<RGBQUAD> table;
      for (uint16_t grey : kGreys2) table.push_back(Quad(uint8_t(grey >> 8), uint8_t(grey >> 8), uint8_t(grey >> 8)));
      return table;
    }
    case 4: {
      std::vector<RGBQUAD> table;
      for (const Rgb16& c : kColors4) table.push_back(Quad(c));
      return table;
    }
    case 8:
      return Table8();
    default:
      return {};
  }
}
