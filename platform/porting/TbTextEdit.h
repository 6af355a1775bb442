// TbTextEdit: the layer's text-edit records: a text of at most 32,767 Macintosh-set characters,
// kept in a handle of the record's own, the rectangle it is laid out in and the one it shows
// through, one text style (font, size, face) and a selection. A new record takes the current
// port's text settings (font 0, 12 points, plain without a port) and an empty selection at 0.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct TbTERecord;
using TbTEHandle = TbTERecord*;

constexpr int32_t kTbTEMaxText = 32767;

struct TbTextStyle {
  int16_t font = 0;
  int16_t size = 12;
  uint8_t face = 0;
};

// What TbTESetStyle changes.
enum : int16_t {
  kTbTEFont = 1,
  kTbTEFace = 2,
  kTbTESize = 4,
  kTbTEAllStyle = 15,
};

// Null when memory is short.
TbTEHandle TbTENew(const TbRect* destination, const TbRect* view);
void TbTEDispose(TbTEHandle te);

// The selection is replaced by the text; what does not fit below the limit is left out, and the
// caret stands after what was inserted.
void TbTEInsert(const void* text, int32_t length, TbTEHandle te);
// The whole text replaced, the caret at its end.
void TbTESetText(const void* text, int32_t length, TbTEHandle te);
// Positions are clipped to the text.
void TbTESetSelect(int32_t start, int32_t end, TbTEHandle te);
void TbTEGetSelect(TbTEHandle te, int32_t* start, int32_t* end);
void TbTEDelete(TbTEHandle te);  // the selected characters

// The record's own handle of the characters (valid until the next change) and their count.
TbHandle TbTEGetText(TbTEHandle te);
int32_t TbTEGetTextLength(TbTEHandle te);

void TbTESetStyle(int16_t mode, const TbTextStyle* style, TbTEHandle te);
void TbTEGetStyle(TbTEHandle te, TbTextStyle* style);
void TbTEGetRects(TbTEHandle te, TbRect* destination, TbRect* view);
