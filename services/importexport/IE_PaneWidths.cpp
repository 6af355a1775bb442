// The pane's widths and its edge drags. Every movement of a drag is applied at once (the columns
// are resized live, with no outline); what the 25-pixel rule or a whole character holds back stays
// pending and is applied with the next movements.
#include "services/importexport/IE_PaneWidths.h"

#include <algorithm>
#include <cmath>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/importexport/IE_Field.h"

namespace {

constexpr int16_t kPreviewStyleResource = 430;
constexpr int32_t kStyleHead = 4, kStyleEntry = 68, kStyleNameAt = 36, kStyleSizeAt = 102, kStyleStyleAt = 103;
constexpr int32_t kPreviewStyleEntry = 2;

}  // namespace

int32_t PixelsOfChars(float w, int32_t n) { return int32_t(std::trunc(w * float(n) + 8.0f)); }

int32_t CharsOfPixels(float w, int32_t p) { return w > 0 ? int32_t(std::trunc(float(p - 8) / w)) : 0; }

int16_t WidthBoxWidth(int32_t chars) { return chars < 10 ? 15 : 30; }

bool SplitWidths(int32_t n, int32_t* kept, int32_t* given) {
  if (n > 10) {
    *kept = 10;
    *given = n - 10;
  } else if (n >= 3) {
    *given = n / 2;
    *kept = n - *given;
  } else {
    return false;
  }
  return true;
}

void GetPreviewFontStyle(std::string* name, int16_t* size, int16_t* style) {
  *name = "courier";
  *size = 12;
  *style = 0;
  TbHandle found = TbGetResource(TbFourCC("Stlx"), kPreviewStyleResource);
  if (!found) found = TbGetResource(TbFourCC("Stl#"), kPreviewStyleResource);
  if (!found || !*found) return;
  // Every offset is checked against the resource's size: it comes from a file.
  const int32_t length = TbGetHandleSize(found);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*found);
  const int32_t entry = kStyleHead + kPreviewStyleEntry * kStyleEntry;
  if (entry + kStyleStyleAt >= length) return;
  const int32_t nameLength = bytes[entry + kStyleNameAt];
  if (nameLength == 0 || entry + kStyleNameAt + nameLength >= length) return;
  *name = std::string(reinterpret_cast<const char*>(bytes + entry + kStyleNameAt + 1), size_t(nameLength));
  *size = bytes[entry + kStyleSizeAt];
  *style = bytes[entry + kStyleStyleAt];
  if (*size == 0) *size = 12;
}

IE_EdgeDrag::IE_EdgeDrag(Kind kind, std::vector<int32_t>& widths, std::vector<IE_Field*> fields, int32_t column,
                         float charWidth)
    : fKind(kind), fWidths(widths), fFields(std::move(fields)), fColumn(column), fCharWidth(charWidth) {}

int32_t IE_EdgeDrag::Chars(int32_t column) const {
  const IE_Field* field = fFields[size_t(column)];
  return field ? field->width : kUndescribedColumnChars;
}

void IE_EdgeDrag::SetChars(int32_t column, int32_t chars) {
  if (IE_Field* field = fFields[size_t(column)]) field->width = int16_t(std::clamp(chars, 0, 32767));
  fWidths[size_t(column)] = chars > 0 || fKind != kImportFixed ? PixelsOfChars(fCharWidth, chars) : 0;
}

// The whole pending amount while the column stays wider than 25 pixels; otherwise only what brings a
// wider column back to 25, the rest kept.
int32_t IE_EdgeDrag::Clamped() {
  const int32_t width = fWidths[size_t(fColumn)];
  const int32_t amount = width + fPending > kNarrowestColumn ? fPending : std::min(0, kNarrowestColumn - width);
  fPending -= amount;
  return amount;
}

bool IE_EdgeDrag::Move(int32_t dx) {
  fPending += dx;
  switch (fKind) {
    case kSplitFrame: fWidths[size_t(fColumn)] += Clamped(); return false;
    case kExportFixed: return MoveExportFixed();
    case kImportFixed: return MoveImportFixed();
  }
  return false;
}

bool IE_EdgeDrag::MoveExportFixed() {
  const int32_t amount = Clamped();
  if (amount == 0) return false;
  const int32_t w = fWidths[size_t(fColumn)] + amount;
  const int32_t chars = std::max(0, CharsOfPixels(fCharWidth, w));
  fWidths[size_t(fColumn)] = w;
  if (chars == Chars(fColumn)) return false;
  SetChars(fColumn, chars);
  fPending += w - fWidths[size_t(fColumn)];
  return true;
}

// The boundary between the column and the next moves: what one gains the other loses, and a column
// pushed below one character closes to nothing.
bool IE_EdgeDrag::MoveImportFixed() {
  const int32_t one = int32_t(std::trunc(fCharWidth + 8.0f));
  const size_t c = size_t(fColumn);
  const bool hasNext = c + 1 < fWidths.size();
  int32_t amount = 0;
  if (fWidths[c] + fPending > one) amount = !hasNext || fWidths[c + 1] - fPending > one ? fPending : fWidths[c + 1];
  else amount = -fWidths[c];
  fPending -= amount;
  if (amount == 0) return false;
  const int32_t w = fWidths[c] + amount;
  const int32_t old = Chars(fColumn);
  int32_t chars = std::max(0, CharsOfPixels(fCharWidth, w));
  // The line keeps its length: the column gains at most what its neighbour holds.
  if (hasNext) chars = std::min(chars, old + Chars(fColumn + 1));
  fWidths[c] = w;
  if (chars == old) return false;
  SetChars(fColumn, chars);
  // The edge snapped to a whole character stays under the mouse.
  fPending += w - fWidths[c];
  if (hasNext) SetChars(fColumn + 1, std::max(0, Chars(fColumn + 1) - (chars - old)));
  return true;
}

bool IE_EdgeDrag::CanAutoScroll(int32_t step) const {
  return fPending == 0 && step != 0 && fWidths[size_t(fColumn)] + step > kNarrowestColumn;
}

void IE_EdgeDrag::Grow(int32_t dx) {
  if (fKind == kSplitFrame) fWidths[size_t(fColumn)] += dx;
  else Move(dx);
}

int32_t IE_EdgeDrag::End() {
  if (fKind == kSplitFrame) return -1;
  const size_t c = size_t(fColumn);
  if (fKind == kExportFixed) {
    fWidths[c] = PixelsOfChars(fCharWidth, Chars(fColumn));
    return -1;
  }
  if (Chars(fColumn) == 0) return fColumn;
  fWidths[c] = PixelsOfChars(fCharWidth, Chars(fColumn));
  if (c + 1 < fWidths.size() && Chars(fColumn + 1) == 0) return fColumn + 1;
  return -1;
}
