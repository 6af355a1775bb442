// TbTextEditLayout: the text-edit records' lines as Pango lays them out, for TbTextEdit's own use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTextEdit.h"

struct _PangoLayout;

struct TbTELayout {
  struct Line {
    int32_t start;     // character offset
    int32_t top;       // pixels from the destination's top
    int32_t height;
    int32_t baseline;  // from the destination's top
    int32_t x;         // the line's left from the destination's, as its alignment places it
  };
  _PangoLayout* layout = nullptr;
  std::vector<int32_t> utf8Of;  // the UTF-8 index of each character offset, and of the end
  std::vector<Line> lines;
  int32_t builtWidth = -1;  // the destination's width it was laid out for
  ~TbTELayout();
};

// Lays the record out again when its text, styles or width changed since the last layout.
TbTELayout& TbTEEnsureLayout(TbTERecord& te);
void TbTEUpdateSelRect(TbTERecord& te);
// The offset one line above or below offset, nearest the same horizontal place.
int32_t TbTEVerticalMove(TbTERecord& te, int32_t offset, bool down);
// A style's line height and ascent in pixels.
void TbTEStyleMetrics(const TbTextStyle& style, int16_t* height, int16_t* ascent);
