// The record is converted by its byte-order template once, on a copy, before any field is read; the
// short form takes its four trailing values after that. The print record's rectangles are in the
// printer's dots and become points through its resolutions; a print record whose resolutions or
// rectangles cannot be a page leaves the label's paper and page as they were.
#include "forms/printing/LegacyLabelSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/runtime/MeasuringPort.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/system/PrintRecordShims.h"

namespace {

// Offsets of the record.
constexpr size_t kLinesAt = 0, kFirstReservedAt = 2, kSecondReservedAt = 4, kPrintRecordAt = 6;
constexpr size_t kLeftAt = 126, kRightAt = 128, kBottomAt = 130, kTopAt = 132, kDownAt = 134, kAcrossAt = 136;
// Each line is a field count, ten field numbers from byte 2 and ten table numbers from byte 22.
// Twenty lines of 42 bytes end at 978, just where the font starts and the short form stops.
constexpr size_t kFirstLineAt = 138, kLineSize = 42;
constexpr size_t kFontAt = 978, kSizeAt = 980, kStyleAt = 982, kPerRecordAt = 984;
constexpr int16_t kPointsPerInch = 72;

// Offsets are not checked here: the caller must already have brought the record to its full size
// and converted it to the host's byte order.
int16_t Word(const std::vector<uint8_t>& r, size_t at) {
  int16_t value = 0;
  std::memcpy(&value, r.data() + at, 2);
  return value;
}

void PutWord(std::vector<uint8_t>& r, size_t at, int16_t value) { std::memcpy(r.data() + at, &value, 2); }

// The product is taken in 64 bits before dividing: 2550 dots at 300 per inch give 612 points. The
// resolution must not be 0, which the caller tests first.
int16_t Points(int32_t dots, int16_t resolution) { return int16_t(int64_t(dots) * kPointsPerInch / resolution); }

int16_t Limited(int16_t value, int16_t low, int16_t high) { return std::clamp(value, low, high); }

// Paper and page from the print record, the margins between them.
void TakePrintRecord(LabelRecord& label, const uint8_t* print) {
  auto word = [&](int32_t at) {
    int16_t v = 0;
    std::memcpy(&v, print + at, 2);
    return v;
  };
  const int16_t vres = word(kPrintVerticalResAt), hres = word(kPrintHorizontalResAt);
  const TbRect page{word(kPrintPageRectAt), word(kPrintPageRectAt + 2), word(kPrintPageRectAt + 4), word(kPrintPageRectAt + 6)};
  const TbRect paper{word(kPrintPaperRectAt), word(kPrintPaperRectAt + 2), word(kPrintPaperRectAt + 4),
                     word(kPrintPaperRectAt + 6)};
  // The resolutions must be positive because they divide below, and the page must have an area and
  // lie within the paper, so that no margin comes out negative. The label is not touched until
  // this holds.
  const bool sound = vres > 0 && hres > 0 && page.bottom > page.top && page.right > page.left &&
                     paper.top <= page.top && paper.left <= page.left && paper.bottom >= page.bottom &&
                     paper.right >= page.right;
  if (!sound) return;
  label.printRecord.assign(print, print + kPrintRecordSize);
  // Both rectangles are moved so that the paper's corner is 0,0. A paper left of -75 and a page
  // left of 0 at 300 dots per inch make the page start, and so the left margin, 18 points.
  label.paperRect = TbRect{0, 0, Points(paper.bottom - paper.top, vres), Points(paper.right - paper.left, hres)};
  label.pageRect = TbRect{Points(page.top - paper.top, vres), Points(page.left - paper.left, hres),
                          Points(page.bottom - paper.top, vres), Points(page.right - paper.left, hres)};
  label.topMargin = label.pageRect.top;
  label.leftMargin = label.pageRect.left;
  label.bottomMargin = int16_t(label.paperRect.bottom - label.pageRect.bottom);
  label.rightMargin = int16_t(label.paperRect.right - label.pageRect.right);
}

// Clears what the old record doesn't carry, so nothing of the previous label shows through. Paper,
// page and print record are left alone, since they must survive when the incoming print record is
// refused.
void ResetLabel(LabelRecord& label) {
  DeleteAllObjects(label);
  label.horizontalGap = label.verticalGap = 0;
  label.firstLabel = 1;
  label.reservedText.clear();
  label.orientation = label.fillOrder = label.methodMode = 0;
  label.methodName.clear();
  label.areaFocused = label.areaDrawn = label.previewDrawn = 0;
  label.dropTarget = label.pendingProperties = 0;
  label.layoutFormNumber = -1;
  label.layoutFormName.clear();
  label.currentTool = kToolArrow;
  CurrentFormsPrintingState().labelEditor.layoutPicture.clear();
}

// The label rectangle of the editing area as it stands, as measuring the area computes it.
void PlaceLabelRect(LabelRecord& label) {
  // The area is copied first because the label's own field is emptied before the overload receives
  // it.
  const TbRect area = label.editingArea;
  label.editingArea = TbRect{};
  // An area without size gives an empty label rectangle at its corner and a zoom of 1, without
  // going through the overload.
  if (area.bottom <= area.top || area.right <= area.left) {
    label.labelRect = TbRect{area.top, area.left, area.top, area.left};
    label.editingZoom = 1.0;
    return;
  }
  PlaceLabelRect(label, area);
}

// 255 stands for a table that has no descriptor.
uint8_t FieldTypeOf(int16_t table, int16_t field) {
  TbHandle d = TableDescriptor(table);
  return d ? FieldType(d, field) : 255;
}

void AddLines(LabelRecord& label, const std::vector<uint8_t>& r) {
  // The stored counts of lines and of fields are limited to the room the record has, so a damaged
  // count can't carry the reads past their tables.
  const int16_t lines = Limited(Word(r, kLinesAt), 0, kMostLegacyLines);
  const int16_t font = Word(r, kFontAt), size = Word(r, kSizeAt);
  const uint8_t style = r[kStyleAt];
  int16_t lineHeight = 0;
  {
    // The port lives only in this block: it is there for the font to be measured and gone before
    // any object is added.
    MeasuringPort port;
    TbTextFont(font);
    TbTextSize(size);
    TbTextFace(style);
    TbFontInfo info{};
    TbGetFontInfo(&info);
    lineHeight = int16_t(info.ascent + info.descent + info.leading + 2);
  }
  if (lines == 0) return;
  // The height left over is shared among the spaces above, between and below the lines: a label of
  // 100 with 4 lines of 14 leaves 44 for 5 spaces, 8 each. Lines taller than the label make it
  // negative.
  const int32_t spacing = ((label.labelHeight - lineHeight * lines) * 100 / (lines + 1)) / 100;
  const int32_t step = (lineHeight + spacing) / 2;
  for (int16_t i = 1; i <= lines; ++i) {
    const size_t at = kFirstLineAt + kLineSize * size_t(i - 1);
    const int16_t fields = Limited(Word(r, at), 0, kMostLegacyLineFields);
    // An empty line gets no object but still uses up its number, so the lines after it keep their
    // places.
    if (fields == 0) continue;
    const TbPoint place{int16_t(label.labelRect.top + i * step), int16_t(label.labelRect.left + 10)};
    int16_t object = 0;
    for (int16_t f = 0; f < fields; ++f) {
      const int16_t field = Word(r, at + 2 + 2 * size_t(f)), table = Word(r, at + 22 + 2 * size_t(f));
      // The first field makes the line's object and gives it its place and font; the others are
      // added to that same object, without a place. If the first can't be added, the remaining
      // lines are dropped as well.
      if (object == 0) {
        if (!AddFieldToLabel(0, table, field, FieldTypeOf(table, field), false, true, &place)) return;
        object = label.ObjectCount();
        LabelObject& o = label.objects[size_t(object)];
        o.fontNumber = font;
        // The name comes as a Pascal string, its length in the first byte, hence the assignment
        // from name + 1.
        unsigned char name[256] = {0};
        TbGetFontName(font, name);
        o.fontName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        o.fontSize = size;
        o.textStyle = style;
        o.selected = 0;
      } else {
        AddFieldToLabel(object, table, field, FieldTypeOf(table, field), false, true, nullptr);
      }
    }
  }
}

}  // namespace

// Each -1 is answered before the program's label is made or changed, so a refused record leaves it
// as it was.
int32_t ImportLegacyLabelSettings(const uint8_t* record, size_t size) {
  if (!record || (size != size_t(kLegacyLabelSize) && size != size_t(kShortLegacyLabelSize))) return -1;
  // The templates are loaded on first need, and the second test catches a load that didn't bring
  // this one.
  if (!GetByteSwapTemplate(kLegacyLabelTemplate)) LoadByteSwapTemplates();
  if (!GetByteSwapTemplate(kLegacyLabelTemplate)) return -1;
  std::vector<uint8_t> r(record, record + size);
  // The short form is padded with zeros to the full size, so that every offset can be read and
  // written, while the conversion is still told the size that came in.
  r.resize(size_t(kLegacyLabelSize), 0);
  int32_t converted = 0;
  ByteSwapRecordByTemplate(kLegacyLabelTemplate, r.data(), 0, &converted, int32_t(size));
  if (size == size_t(kShortLegacyLabelSize)) {
    PutWord(r, kFontAt, 1);
    PutWord(r, kSizeAt, 9);
    r[kStyleAt] = 0;
    PutWord(r, kPerRecordAt, 1);
  }
  if (!ProgramLabel()) NewLabelRecord();
  LabelRecord& label = *ProgramLabel();
  ResetLabel(label);
  // At least 1 of each, as both counts divide the page below.
  label.labelsDown = Limited(Word(r, kDownAt), 1, kMostLabelsDown);
  label.labelsAcross = Limited(Word(r, kAcrossAt), 1, kMostLabelsAcross);
  // These margins hold only if the print record is refused; an accepted one replaces all four.
  label.topMargin = Word(r, kTopAt);
  label.leftMargin = Word(r, kLeftAt);
  label.rightMargin = Word(r, kRightAt);
  label.bottomMargin = Word(r, kBottomAt);
  label.labelsPerRecord = std::max<int16_t>(Word(r, kPerRecordAt), 1);
  TakePrintRecord(label, r.data() + kPrintRecordAt);
  const int32_t pageHeight = label.pageRect.bottom - label.pageRect.top;
  const int32_t pageWidth = label.pageRect.right - label.pageRect.left;
  // The reset made the gaps 0, so the page is simply divided: 576 points across 3 labels give 192
  // each.
  label.labelHeight = int16_t((pageHeight - label.verticalGap * (label.labelsDown - 1)) / label.labelsDown);
  label.labelWidth = int16_t((pageWidth - label.horizontalGap * (label.labelsAcross - 1)) / label.labelsAcross);
  // This has to come before the lines are added, as their objects are placed from the label's
  // rectangle.
  PlaceLabelRect(label);
  label.reservedValues[0] = r[kFirstReservedAt];
  label.reservedValues[1] = Word(r, kSecondReservedAt);
  AddLines(label, r);
  return 0;
}
