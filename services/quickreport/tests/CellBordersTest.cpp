// The cell border set: colours and the default-colour mark, the common set of several cells and its
// application, the stream form read back, and the ends of a preview line moved by the lines it meets.
#include <gtest/gtest.h>

#include "services/quickreport/CQR_CellBorders.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

TEST(CellBorders, ColoursComeBackAsTheyWentExceptTheDefaultMark) {
  struct Case {
    int32_t set;
    int32_t got;
    const char* why;
  };
  // The default colour has no flag of its own: it shares the value range of the real colours, so a
  // line set to exactly 0x030201 cannot be told from a default one and reads as -1. In the last
  // case only the low three bytes of 0x7F123456 come back.
  const Case kCases[] = {{-1, -1, "the default colour"},
                         {0x030201, -1, "red 1, green 2, blue 3 is the default mark"},
                         {0x00FF8040, 0x00FF8040, "a colour"},
                         {0x7F123456, 0x123456, "the high byte is not kept"}};
  for (const Case& c : kCases) {
    CQR_BorderLine line;
    line.SetColor(c.set);
    EXPECT_EQ(line.GetColor(), c.got) << c.why;
  }
}

TEST(CellBorders, TheCommonSetOfCellsMarksOnlyWhatDiffers) {
  CQR_CellBorders a, b;
  CQR_CellBorders common = a;
  common.MarkDifferences(b);
  EXPECT_EQ(common, a) << "identical sets";
  // A new set has hairlines on its six sides, so after this the bottom is the only side where the
  // two sets differ.
  b[CQR_CellBorders::kBottom].kind = kQRTwoPointLine;
  common.MarkDifferences(b);
  for (int32_t side = 0; side < CQR_CellBorders::kSides; ++side)
    EXPECT_EQ(common[side].kind, side == CQR_CellBorders::kBottom ? kQRMixedLine : kQRHairline) << side;
  CQR_CellBorders cell = b;
  CQR_CellBorders::Mixed().ApplyTo(cell);
  EXPECT_EQ(cell, b) << "an entirely mixed result changes no cell";
  // The common set now holds a mixed bottom, no line at the left and hairlines elsewhere; applying
  // it must change the cell's left side and pass over its bottom.
  common[CQR_CellBorders::kLeft].kind = kQRNoLine;
  common.ApplyTo(cell);
  EXPECT_EQ(cell[CQR_CellBorders::kLeft].kind, kQRNoLine);
  EXPECT_EQ(cell[CQR_CellBorders::kBottom].kind, kQRTwoPointLine) << "a mixed line leaves the cell's";
}

TEST(CellBorders, ASetWrittenAsAChunkReadsBackTheSame) {
  // The sides get different kinds and colours, the default colour among them, so that a side read
  // into another's place would show in the comparison.
  CQR_CellBorders set;
  set[CQR_CellBorders::kLeft].SetColor(-1);
  set[CQR_CellBorders::kTop].kind = kQROnePointLine;
  set[CQR_CellBorders::kInnerVertical].SetColor(0xABCDEF);
  set[CQR_CellBorders::kBottom].kind = kQRNoLine;
  TbHandle h = nullptr;
  {
    VHandleStream stream(&h);
    ASSERT_EQ(stream.OpenWriting(), 0);
    CIFF_File file(stream);
    IFFContext top, form;
    ASSERT_EQ(file.OpenWrite(top, kIFFSizeUnknown), 0);
    ASSERT_EQ(file.StartWriteGroup(top, int32_t(kIFFForm), kIFFSizeUnknown, int32_t(TbFourCC("TEST")), form), 0);
    ASSERT_EQ(set.WriteTo(file, form, int32_t(TbFourCC("Brdr"))), 0);
    // Groups close from the inside out: the form first, then the context that contains it.
    ASSERT_EQ(file.EndWriteGroup(form), 0);
    ASSERT_EQ(file.CloseWriteGroup(top), 0);
    stream.CloseWriting(true);
  }
  class Reader : public CIFF_File {
   public:
    using CIFF_File::CIFF_File;
    // ReadFile reaches this for the form. It opens the group, checks that its chunk is the border
    // set and lets the set read itself from there.
    int32_t OnForm(IFFContext& context) override {
      IFFContext inner;
      if (int32_t r = OpenReadGroup(context, inner)) return r;
      if (GetChunkHeader(inner) != int32_t(TbFourCC("Brdr"))) return -100;
      size = inner.size;
      // The result is held back so that the group is closed even when reading the set fails.
      const int32_t r = read.ReadFrom(*this, inner);
      CloseReadGroup(inner);
      return r;
    }
    // Starts as mixed on every side, a kind the written set has nowhere, so a read that stored
    // nothing could not compare equal.
    CQR_CellBorders read = CQR_CellBorders::Mixed();
    int32_t size = 0;
  };
  {
    VHandleStream stream(&h);
    ASSERT_EQ(stream.OpenReading(), 0);
    Reader reader(stream);
    ASSERT_EQ(reader.ReadFile(), 0);
    // That is 5 bytes for the kind and colour of each of the six sides, without the chunk's own
    // header.
    EXPECT_EQ(reader.size, 30) << "six kinds and six colours";
    EXPECT_EQ(reader.read, set);
  }
  // The handle outlives both streams, so the test releases it itself once the reading stream is
  // gone.
  DisposeMemHandle(h);
}

TEST(CellBorders, OnlyTheFourLineKindsAreDrawnAndTheTwoPointOneShiftsEnds) {
  struct Case {
    uint8_t kind;
    int32_t drawn;
    int32_t shift;
  };
  // The mixed kind marks a difference between cells and is no line to draw, so it gives 0 like the
  // absent line. Only the two-point line moves an end, by -1.
  const Case kCases[] = {{kQRNoLine, 0, 0},        {kQRHairline, 1, 0},      {kQRHalfPointLine, 1, 0},
                         {kQROnePointLine, 1, 0},  {kQRTwoPointLine, 1, -1}, {kQRMixedLine, 0, 0}};
  for (const Case& c : kCases) {
    CQR_BorderLine line;
    line.kind = c.kind;
    EXPECT_EQ(IsDrawn(line), c.drawn) << int(c.kind);
    EXPECT_EQ(EndShift(line), c.shift) << int(c.kind);
  }
}

}  // namespace
