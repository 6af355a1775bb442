// The widths of the import and export panes' columns: pixels on screen, and for fixed-width text the
// width in characters that is the format itself. IE_EdgeDrag is one drag of a column's right edge:
// a plain resize in every format, a resize snapping to whole characters in a fixed-width export, and
// in a fixed-width import a move of the boundary between two columns that keeps the line's length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IE_Field;

// A column is never dragged narrower than this, but in a fixed-width import where it may close.
constexpr int32_t kNarrowestColumn = 25;
// The first width command; the boxes' commands are numbered from it in column order.
constexpr int16_t kFirstWidthCommand = 1000;
// A column without descriptor counts as this many characters.
constexpr int16_t kUndescribedColumnChars = 10;

// The pixel width of a column of n characters and the characters held by p pixels, for a preview
// font whose "m" is w pixels wide (both truncated toward zero).
int32_t PixelsOfChars(float w, int32_t n);
int32_t CharsOfPixels(float w, int32_t p);
// A width box is narrow below ten characters.
int16_t WidthBoxWidth(int32_t chars);
// How a fixed-width import column of n characters splits: what it keeps and what the new column
// takes; false for a column of 2 characters or less, which does not split.
bool SplitWidths(int32_t n, int32_t* kept, int32_t* given);

// The preview font: a style resource's entry, else "courier" 12 plain.
void GetPreviewFontStyle(std::string* name, int16_t* size, int16_t* style);

class IE_EdgeDrag {
 public:
  enum Kind : uint8_t { kSplitFrame, kExportFixed, kImportFixed };
  // The columns' pixel widths and their descriptors (the same count), the column whose right edge
  // moves, and the preview font's character width.
  IE_EdgeDrag(Kind kind, std::vector<int32_t>& widths, std::vector<IE_Field*> fields, int32_t column, float charWidth);

  // One mouse movement: true when a width in characters changed, so that the file is read again.
  bool Move(int32_t dx);
  // An automatic scroll of the step: the column grows by what the pane scrolled; false when the rule
  // allows no scroll now.
  bool CanAutoScroll(int32_t step) const;
  void Grow(int32_t dx);
  // The release: the column snapped to whole characters. In a fixed-width import the column that
  // closed (a following one of no width, or the dragged one itself) is answered, else -1.
  int32_t End();

  int32_t Column() const { return fColumn; }
  int32_t& Pending() { return fPending; }
  Kind GetKind() const { return fKind; }

 private:
  int32_t Clamped();
  bool MoveExportFixed();
  bool MoveImportFixed();
  void SetChars(int32_t column, int32_t chars);
  int32_t Chars(int32_t column) const;

  Kind fKind;
  std::vector<int32_t>& fWidths;
  std::vector<IE_Field*> fFields;
  int32_t fColumn;
  float fCharWidth;
  int32_t fPending = 0;
};
