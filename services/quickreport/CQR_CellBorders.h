// CQR_CellBorders: the six lines drawn around a quick-report cell (or a block of cells), each a line
// kind and a colour of three bytes, with the marks the editors use: kind 255 for cells that do not
// agree, the bytes 1, 2, 3 for the default colour (-1).
#pragma once

#include <cstdint>

class CIFF_File;
class VPainter;
struct IFFContext;

enum : uint8_t {
  kQRNoLine = 0,
  kQRHairline = 1,
  kQRHalfPointLine = 2,
  kQROnePointLine = 3,
  kQRTwoPointLine = 4,
  kQRMixedLine = 255,
};

struct CQR_BorderLine {
  uint8_t kind = kQRHairline;
  uint8_t color[3] = {0, 0, 0};  // red, green, blue

  void SetColor(int32_t value);
  int32_t GetColor() const;
  bool operator==(const CQR_BorderLine& other) const;
  bool operator!=(const CQR_BorderLine& other) const { return !(*this == other); }
};

// 1 when the line is drawn (kinds 1 to 4); -1 for a two-point line, whose ends the lines that meet it move.
int32_t IsDrawn(const CQR_BorderLine& line);
int32_t EndShift(const CQR_BorderLine& line);

class CQR_CellBorders {
 public:
  enum Side { kLeft = 0, kInnerVertical = 1, kRight = 2, kTop = 3, kInnerHorizontal = 4, kBottom = 5, kSides = 6 };

  CQR_CellBorders();  // the default set: hairlines in black
  static CQR_CellBorders Mixed();

  CQR_BorderLine& operator[](int32_t side) { return fLines[side]; }
  const CQR_BorderLine& operator[](int32_t side) const { return fLines[side]; }
  bool operator==(const CQR_CellBorders& other) const;
  bool operator!=(const CQR_CellBorders& other) const { return !(*this == other); }

  // Every line that differs from other's becomes mixed.
  void MarkDifferences(const CQR_CellBorders& other);
  // Every line of this set that is not mixed replaces cell's.
  void ApplyTo(CQR_CellBorders& cell) const;

  int32_t WriteTo(CIFF_File& file, IFFContext& context, int32_t tag) const;
  // Inside the chunk the caller entered; the lines read before an error stay set.
  int32_t ReadFrom(CIFF_File& file, IFFContext& context);

 private:
  CQR_BorderLine fLines[kSides];
};

// A no-line entry of the border dialog: kind 0 in standard black.
CQR_BorderLine NoBorderLine();

// One line of a set drawn in a preview between (x1, y1) and (x2, y2), moved at its ends by the lines
// that meet it there so that crossing lines join.
void DrawBorderLine(VPainter& painter, const CQR_BorderLine& line, bool horizontal, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    const CQR_BorderLine& startA, const CQR_BorderLine& startB, const CQR_BorderLine& endA,
                    const CQR_BorderLine& endB);
