// Older fixed label settings records, written in the other byte order as the older program wrote
// them, turned into the label: the sheet from the print record's page and paper, one field object
// per line that has fields, placed by the record's line spacing, and the short form's defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/printing/LegacyLabelSettings.h"
#include "forms/printing/tests/PrintFixture.h"

namespace {

// A record as the older program wrote it: words high byte first.
class LegacyRecord {
 public:
  explicit LegacyRecord(size_t size) : fBytes(size, 0) {}
  LegacyRecord& Word(size_t at, int16_t value) {
    fBytes[at] = uint8_t(uint16_t(value) >> 8);
    fBytes[at + 1] = uint8_t(value);
    return *this;
  }
  LegacyRecord& Byte(size_t at, uint8_t value) {
    fBytes[at] = value;
    return *this;
  }
  // A line's fields as (table, field) pairs.
  LegacyRecord& Line(int16_t line, const std::vector<std::pair<int16_t, int16_t>>& fields) {
    const size_t at = 138 + 42 * size_t(line - 1);
    Word(at, int16_t(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
      Word(at + 2 + 2 * i, fields[i].second);
      Word(at + 22 + 2 * i, fields[i].first);
    }
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
};

// 144 dots to the inch: a page of 540 x 720 points inside a paper of 612 x 792, 36 points all round.
LegacyRecord Sheet(size_t size) {
  LegacyRecord r(size);
  r.Word(0, 5).Byte(2, 9).Word(4, -3);
  r.Word(6 + 4, 144).Word(6 + 6, 144);
  r.Word(6 + 8, 0).Word(6 + 10, 0).Word(6 + 12, 1440).Word(6 + 14, 1080);
  r.Word(6 + 16, -72).Word(6 + 18, -72).Word(6 + 20, 1512).Word(6 + 22, 1152);
  r.Word(126, 1).Word(128, 2).Word(130, 3).Word(132, 4);  // margins the print record replaces
  r.Word(134, 7).Word(136, 2);
  r.Line(1, {{1, kName}}).Line(3, {{1, kAge}, {1, kCity}});
  return r;
}

class LegacyLabelSettingsTest : public PrintFixture {
 protected:
  static LabelRecord& Label() { return *ProgramLabel(); }
};

TEST_F(LegacyLabelSettingsTest, AFullRecordBecomesTheSheetAndOneFieldObjectPerLine) {
  LegacyRecord r = Sheet(size_t(kLegacyLabelSize));
  r.Word(978, 20).Word(980, 12).Byte(982, 1).Word(984, 2);
  NewLabelRecord();
  AddShapeObject(kLabelRectangle, TbRect{0, 0, 5, 5}, 0);  // replaced
  ASSERT_EQ(ImportLegacyLabelSettings(r.Bytes().data(), r.Bytes().size()), 0);
  const LabelRecord& l = Label();
  EXPECT_EQ((std::vector<int16_t>{l.topMargin, l.leftMargin, l.bottomMargin, l.rightMargin}),
            (std::vector<int16_t>{36, 36, 36, 36}))
      << "the margins come from the print record";
  EXPECT_EQ(l.labelsDown, 7);
  EXPECT_EQ(l.labelsAcross, 2);
  EXPECT_EQ(l.labelHeight, 720 / 7);
  EXPECT_EQ(l.labelWidth, 540 / 2);
  EXPECT_EQ(l.labelsPerRecord, 2);
  EXPECT_EQ(l.reservedValues[0], 9);
  EXPECT_EQ(l.reservedValues[1], -3);
  EXPECT_EQ(l.printRecord.size(), 120u);
  ASSERT_EQ(l.ObjectCount(), 2) << "the line without fields makes no object";
  const LabelObject& first = l.objects[1];
  const LabelObject& third = l.objects[2];
  EXPECT_EQ(first.kind, kLabelFieldObject);
  ASSERT_EQ(first.fields.size(), 1u);
  EXPECT_EQ(first.fields[0].field, kName);
  ASSERT_EQ(third.fields.size(), 2u);
  EXPECT_EQ(third.fields[1].field, kCity);
  EXPECT_EQ(third.text, "Age+City");
  EXPECT_EQ(first.fontNumber, 20);
  EXPECT_EQ(first.fontSize, 12);
  EXPECT_EQ(first.textStyle, 1);
  // Lines at i x step below the label's top: s = ((height - N x 5) x 100 / 6) / 100, step = (N + s) / 2.
  const int32_t n = LabelLineHeight(1);
  const int32_t s = ((l.labelHeight - n * 5) * 100 / 6) / 100, step = (n + s) / 2;
  EXPECT_EQ(first.bounds.top - l.labelRect.top, step);
  EXPECT_GT(third.bounds.bottom - l.labelRect.top, 3 * step) << "placed at the third line";
  EXPECT_EQ(third.bounds.bottom - third.bounds.top, LabelLineHeight(2)) << "a further field keeps it one line high";
  EXPECT_EQ(first.bounds.left - l.labelRect.left, 10);
}

TEST_F(LegacyLabelSettingsTest, AShortRecordFileReadsWithTheDefaultFontAndOneLabelPerRecord) {
  TempFolder folder;
  const std::string path = folder / "Old labels";
  const LegacyRecord r = Sheet(size_t(kShortLegacyLabelSize));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r.Bytes().data()), std::streamsize(r.Bytes().size()));
  ASSERT_EQ(LoadLabelSettingsFile(path), 0);
  const LabelRecord& l = Label();
  ASSERT_EQ(l.ObjectCount(), 2);
  EXPECT_EQ(l.objects[1].fontNumber, 1);
  EXPECT_EQ(l.objects[1].fontSize, 9);
  EXPECT_EQ(l.objects[1].textStyle, 0);
  EXPECT_EQ(l.labelsPerRecord, 1);
  EXPECT_EQ(l.fileName, "Old labels");
}

TEST_F(LegacyLabelSettingsTest, CountsBeyondTheRecordsLimitsAreBounded) {
  LegacyRecord r = Sheet(size_t(kLegacyLabelSize));
  r.Word(0, 30000).Word(134, 0).Word(136, -5);
  for (int16_t line = 1; line <= 20; ++line) r.Word(138 + 42 * size_t(line - 1), 200);
  NewLabelRecord();
  ASSERT_EQ(ImportLegacyLabelSettings(r.Bytes().data(), r.Bytes().size()), 0);
  EXPECT_EQ(Label().labelsDown, 1);
  EXPECT_EQ(Label().labelsAcross, 1);
  EXPECT_EQ(Label().ObjectCount(), 20) << "20 lines at most, each of at most 10 fields";
  EXPECT_LE(Label().objects[1].fields.size(), 10u);
  EXPECT_EQ(ImportLegacyLabelSettings(r.Bytes().data(), 500), -1) << "neither of the two sizes";
}

}  // namespace
