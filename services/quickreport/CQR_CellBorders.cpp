// A set is written in the order left, top, horizontal inner, vertical inner, right, bottom, which is
// not the order of the set in memory: the stream order is the documents', the memory order the
// border dialog's. The colour bytes 1, 2, 3 stand for the default colour, so a real colour of those
// three bytes comes back as the default.
#include "services/quickreport/CQR_CellBorders.h"

#include <algorithm>

#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/values/ByteSwap.h"

namespace {

constexpr int32_t kDefaultColor = -1;
constexpr uint8_t kDefaultMark[3] = {1, 2, 3};
// WriteTo and ReadFrom both walk this table, which keeps them in step; reordering it would bring
// sets already written back with their lines on the wrong sides.
constexpr int32_t kStreamOrder[CQR_CellBorders::kSides] = {
    CQR_CellBorders::kLeft,          CQR_CellBorders::kTop,   CQR_CellBorders::kInnerHorizontal,
    CQR_CellBorders::kInnerVertical, CQR_CellBorders::kRight, CQR_CellBorders::kBottom};
constexpr uint8_t kHairlinePattern[8] = {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77};
constexpr int16_t kGreyPattern = 3, kSolidPattern = 6;
// Indexed by the line kind, so a kind above 4 must be turned away before the lookup, as
// DrawBorderLine does.
constexpr double kPointsOfKind[5] = {0, 0.25, 0.5, 1, 2};

// The colour is set to the default mark as well, because equality compares colours too: two lines
// made here compare equal.
CQR_BorderLine MixedLine() {
  CQR_BorderLine line;
  line.kind = kQRMixedLine;
  line.SetColor(kDefaultColor);
  return line;
}

}  // namespace

void CQR_BorderLine::SetColor(int32_t value) {
  if (value == kDefaultColor) {
    std::copy(kDefaultMark, kDefaultMark + 3, color);
    return;
  }
  UnpackThreeBytes(uint32_t(value), &color[0], &color[1], &color[2]);
}

int32_t CQR_BorderLine::GetColor() const {
  // The mark is tested before the bytes are combined, so 197121 (1 + 2 x 256 + 3 x 65536) is never
  // returned. Red is the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
  if (std::equal(color, color + 3, kDefaultMark)) return kDefaultColor;
  return int32_t(color[0]) + 256 * int32_t(color[1]) + 65536 * int32_t(color[2]);
}

// The colour counts even when nothing is drawn: two lines of kind 0 with different colours are
// unequal.
bool CQR_BorderLine::operator==(const CQR_BorderLine& other) const {
  return kind == other.kind && std::equal(color, color + 3, other.color);
}

// An integer rather than a bool because DrawBorderLine adds the result to a coordinate.
int32_t IsDrawn(const CQR_BorderLine& line) { return line.kind >= kQRHairline && line.kind <= kQRTwoPointLine ? 1 : 0; }

int32_t EndShift(const CQR_BorderLine& line) { return line.kind == kQRTwoPointLine ? -1 : 0; }

CQR_CellBorders::CQR_CellBorders() = default;

CQR_CellBorders CQR_CellBorders::Mixed() {
  CQR_CellBorders set;
  for (CQR_BorderLine& line : set.fLines) line = MixedLine();
  return set;
}

bool CQR_CellBorders::operator==(const CQR_CellBorders& other) const {
  return std::equal(fLines, fLines + kSides, other.fLines);
}

// Meant to be repeated over several sets: a line once mixed stays mixed, since it either equals
// the other's mixed line or is marked again.
void CQR_CellBorders::MarkDifferences(const CQR_CellBorders& other) {
  for (int32_t i = 0; i < kSides; ++i)
    if (fLines[i] != other.fLines[i]) fLines[i] = MixedLine();
}

// A line of kind 0 is not mixed, so it does replace the cell's line and thereby removes it.
void CQR_CellBorders::ApplyTo(CQR_CellBorders& cell) const {
  for (int32_t i = 0; i < kSides; ++i)
    if (fLines[i].kind != kQRMixedLine) cell.fLines[i] = fLines[i];
}

// The first error stays in r and skips every later write, the chunk end included, and is what the
// caller gets.
int32_t CQR_CellBorders::WriteTo(CIFF_File& file, IFFContext& context, int32_t tag) const {
  int32_t r = file.PutChunkHeader(context, tag, kIFFSizeUnknown);
  for (int32_t side : kStreamOrder) {
    if (!r) r = file.WriteByte(context, fLines[side].kind);
    if (!r) r = file.WriteLong(context, fLines[side].GetColor());
  }
  if (!r) r = file.PutChunkEnd(context);
  return r;
}

int32_t CQR_CellBorders::ReadFrom(CIFF_File& file, IFFContext& context) {
  for (int32_t side : kStreamOrder) {
    uint8_t kind = 0;
    int32_t color = 0;
    if (int32_t r = file.ReadBytes(context, &kind, 1)) return r;
    if (int32_t r = file.ReadLongs(context, &color, 4)) return r;
    // The kind is kept as read; one from 5 to 254 counts as not drawn in IsDrawn and draws nothing
    // in DrawBorderLine.
    fLines[side].kind = kind;
    fLines[side].SetColor(color);
  }
  return 0;
}

CQR_BorderLine NoBorderLine() {
  CQR_BorderLine line;
  line.kind = kQRNoLine;
  line.SetColor(0);
  return line;
}

void DrawBorderLine(VPainter& painter, const CQR_BorderLine& line, bool horizontal, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    const CQR_BorderLine& startA, const CQR_BorderLine& startB, const CQR_BorderLine& endA,
                    const CQR_BorderLine& endB) {
  if (line.kind == kQRNoLine || line.kind == kQRMixedLine) return;
  painter.SetLineRGBComponents(line.color[0], line.color[1], line.color[2]);
  // Kinds 5 to 254 stop here, before they could index the five entries of kPointsOfKind.
  if (line.kind > kQRTwoPointLine) return;
  painter.SetLineSize(kPointsOfKind[line.kind]);
  if (line.kind == kQRHairline) painter.SetLinePatternBits(kHairlinePattern);
  if (line.kind == kQRHalfPointLine) painter.SetLinePattern(kGreyPattern);
  // The far end stops one short unless a drawn line meets it there. With x2 = 50 the line ends at
  // 49, or at 50 when endA or endB is drawn.
  const int32_t endDrawn = std::max(IsDrawn(endA), IsDrawn(endB));
  if (horizontal) {
    const int32_t y = (y1 + y2) / 2;
    // A two-point line on either side of the start pulls it back by one: x1 = 10 gives 9,
    // otherwise 10.
    const int32_t from = x1 + std::min(EndShift(startA), EndShift(startB));
    painter.DrawLineCoords(from, y, x2 - 1 + endDrawn, y);
  } else {
    const int32_t x = (x1 + x2) / 2;
    // The minimum moves the start only when both lines meeting it are drawn: y1 = 10 gives 11
    // then, and 10 if either is absent.
    const int32_t from = y1 + std::min(IsDrawn(startA), IsDrawn(startB));
    painter.DrawLineCoords(x, from, x, y2 - 1 + endDrawn);
  }
  // Puts the solid pattern back so that a hairline's or half-point line's pattern does not carry
  // over to what is drawn next; colour and line size stay as set.
  painter.SetLinePattern(kSolidPattern);
}
