// HostPaperSizes: the Windows paper-size numbers 1 to 68 with their width and height in
// hundredths of a millimetre, portrait; the printers of this platform describe their paper with
// them. Numbers without a size (24, 25, 26, 48, 49) and numbers outside the table give 0 x 0.
#pragma once

#include <cstdint>

enum : int16_t {
  DMPAPER_LETTER = 1,
  DMPAPER_A4 = 9,
  DMPAPER_LAST = 68,
};

void HostPaperSizeFromCode(int32_t code, int32_t* width, int32_t* height);
// The number of a standard paper within a millimetre of the size, either way round; 0 for none.
int16_t HostPaperCodeFromSize(int32_t width, int32_t height);
