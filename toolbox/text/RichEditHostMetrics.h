// RichEditHostMetrics: what the windowless rich-edit host measures with: HIMETRIC units (2540 per
// inch, the text services' extents) against pixels, the system values it reads when a host starts,
// and the default character and paragraph formats it hands the services.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostTextServices.h"

struct RichEditHostMetrics {
  COLORREF windowText = 0;
  int32_t borderWidth = 0;
  int32_t borderHeight = 0;
  int32_t verticalScrollBarWidth = 0;
  int32_t horizontalScrollBarHeight = 0;
  // The system font's cell: a bordered edit's default inset and the smallest formatting rectangle.
  int32_t systemFontHeight = 0;
  int32_t systemFontAverageWidth = 0;
};

constexpr int32_t kHimetricPerInch = 2540;
constexpr int32_t kTwipsPerInch = 1440;
constexpr int32_t kCharFormatFailed = int32_t(0x80004005);  // E_FAIL

int32_t HimetricToPixelsX(int32_t himetric, int32_t pixelsPerInch);
int32_t HimetricToPixelsY(int32_t himetric, int32_t pixelsPerInch);
int32_t PixelsToHimetricX(int32_t pixels, int32_t pixelsPerInch);
int32_t PixelsToHimetricY(int32_t pixels, int32_t pixelsPerInch);

// Fills the program's one record (kept in the text folder's state).
void ReadHostSystemMetrics();
const RichEditHostMetrics& HostSystemMetrics();

// The format of a font (null: the system font): its face, character set, height in twips and
// effects, the window-text colour; fields it does not name keep the caller's. 0, or E_FAIL when the
// font cannot be read.
int32_t MakeDefaultCharFormat(CHARFORMAT2W* format, HFONT font);
// Left aligned, one tab stop at half an inch, the indents (pixels) turned into twips at the
// host's horizontal pixels per inch.
int32_t MakeDefaultParaFormat(PARAFORMAT* format, int32_t startIndent, int32_t rightIndent, int32_t pixelsPerInch);
