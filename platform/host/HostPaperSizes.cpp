/*
 * Maps between paper numbers and sizes through one fixed table indexed by number minus one. The
 * forward lookup turns an unknown number into 0 x 0; the reverse lookup scans upwards from 1 and
 * returns the first entry that fits, so the order of the table decides between equal sizes.
 */
#include "platform/host/HostPaperSizes.h"

#include <cstdlib>

namespace {

struct Paper {
  int32_t width, height;
};

// Index n - 1 for paper number n.
constexpr Paper kPapers[DMPAPER_LAST] = {
    {21590, 27940}, {21590, 27940}, {27940, 43180}, {43180, 27940}, {21590, 35560}, {13970, 21590},
    {18415, 26670}, {29700, 42000}, {21000, 29700}, {21000, 29700}, {14800, 21000}, {25000, 35400},
    {18200, 25700}, {21590, 33020}, {21500, 27500}, {25400, 35560}, {27940, 43180}, {21590, 27940},
    {9840, 22540},  {10470, 24130}, {11430, 26350}, {12060, 27940}, {12700, 29210}, {0, 0},
    {0, 0},         {0, 0},         {11000, 22000}, {16000, 22900}, {32400, 45800}, {22900, 32400},
    {11400, 16200}, {11400, 22900}, {25000, 35300}, {17600, 25000}, {17600, 12500}, {11000, 23000},
    {9840, 19050},  {9200, 16510},  {37780, 27940}, {21590, 30480}, {21590, 33020}, {25000, 35300},
    {10000, 14800}, {22860, 27940}, {25400, 27940}, {38100, 27940}, {22000, 22000}, {0, 0},
    {0, 0},         {23550, 30480}, {23550, 38100}, {29690, 45720}, {23540, 32230}, {21010, 27940},
    {21000, 29700}, {23550, 30480}, {22700, 35600}, {30500, 48700}, {21590, 32230}, {21000, 33000},
    {14800, 21000}, {18200, 25700}, {32200, 44500}, {17400, 23500}, {20100, 27600}, {42000, 59400},
    {29700, 42000}, {32200, 44500},
};

constexpr int32_t kTolerance = 100;  // one millimetre

bool Near(int32_t a, int32_t b) { return std::abs(a - b) <= kTolerance; }

}  // namespace

void HostPaperSizeFromCode(int32_t code, int32_t* width, int32_t* height) {
  // The range check comes before the index is formed, so 0, negative numbers and anything above
  // DMPAPER_LAST never reach the table.
  const Paper paper = code >= 1 && code <= DMPAPER_LAST ? kPapers[code - 1] : Paper{0, 0};
  *width = paper.width;
  *height = paper.height;
}

int16_t HostPaperCodeFromSize(int32_t width, int32_t height) {
  for (int16_t code = 1; code <= DMPAPER_LAST; ++code) {
    const Paper& p = kPapers[code - 1];
    // An empty entry would otherwise match a request of up to 100 x 100.
    if (p.width == 0) continue;
    // The first fit wins over a closer later one: 25000 x 35300 gives 12, whose height 35400 is
    // just within tolerance, although entry 33 is exact.
    if ((Near(p.width, width) && Near(p.height, height)) || (Near(p.width, height) && Near(p.height, width)))
      return code;
  }
  return 0;
}
