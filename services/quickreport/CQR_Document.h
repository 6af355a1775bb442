// CQR_Document: one quick report in memory: its columns with their data references, fonts, borders
// and break lines, the sort order that makes the break levels, the page header and footer, the
// margins and the output the report is sent to. A list report has one column per printed column; a
// cross table has exactly three columns used as positional templates. The report belongs to its
// host area and tells it of every change.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/quickreport/CQR_CellBorders.h"
#include "services/quickreport/CQR_Data_Ref.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/values/VObjectArray.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

class CQR_BuilderPlugin;
class CQR_Document;
class CQR_Output;
class VPainter;
class VPicture;
class VStream;
class VValue;

// The running totals of one column at one break level (or of one cross-table cell).
struct QRAccumulator {
  int32_t count = 0;
  double minimum = 1.6e308;
  double maximum = std::nan("");
  double sum = 0;
  double sumOfSquares = 0;

  void Reset() { *this = QRAccumulator(); }
  // A not-a-number counts the record and nothing else.
  void Add(double x);
  // Counts and sums add, the extremes are kept; an empty side takes the other's values.
  void Merge(const QRAccumulator& other);
};

class CQR_FontInfo : public VObject {
 public:
  CQR_FontInfo();
  CQR_FontInfo(int16_t fontNumber, int16_t size, int16_t alignment, uint8_t style, int32_t textColor,
               int32_t backColor, int32_t alternateColor);
  CQR_FontInfo(const CQR_FontInfo& other);
  CQR_FontInfo& operator=(const CQR_FontInfo& other);

  void SetFontNumber(int16_t number);  // the name follows the number
  void SetFontName(const VString& name);  // the number follows the name
  // The painter takes the font, size and the three low style bits.
  void ApplyTo(VPainter& painter) const;
  // Another cell's font merged in, as the editors show several cells: the style bits common to both,
  // and each other attribute that differs marked mixed.
  void Combine(const CQR_FontInfo& other);

  VStr<63> fontName;
  int16_t fontNumber = 1;
  int16_t size = 12;
  int16_t alignment = kQRAlignByType;
  uint8_t style = 0;
  int32_t textColor = 0;
  int32_t backColor = 0xFFFFFF;
  int32_t alternateColor = -1;
};

class CQR_BreakLine : public VObject {
 public:
  CQR_BreakLine() = default;
  CQR_BreakLine(const VString& text, const CQR_FontInfo& font);
  CQR_BreakLine(uint8_t operations, const CQR_FontInfo& font);
  // The copy starts with an empty accumulator.
  CQR_BreakLine(const CQR_BreakLine& other);
  CQR_BreakLine& operator=(const CQR_BreakLine&) = delete;

  bool Printable() const { return operations != 0 || text.GetLength() > 0; }

  VStr<63> text;
  CQR_FontInfo font;
  uint8_t operations = 0;
  uint8_t hidden = 0;
  int16_t spacing = 0;
  CQR_CellBorders border;
  int16_t reserved = 0;
  QRAccumulator accumulator;
};

class CQR_ArrayBreakLines : public VObjectArray {
 public:
  CQR_ArrayBreakLines() : VObjectArray(4) {}
  CQR_BreakLine* At(int32_t i) const { return static_cast<CQR_BreakLine*>(GetObject(i)); }
  void Add(CQR_BreakLine* line) { AppendObject(line); }
  void Insert(int32_t i, CQR_BreakLine* line);
  // The line leaves the array without being deleted.
  CQR_BreakLine* Take(int32_t i);
};

// An owning array of values: the values of one cell handed to an output, which takes it over.
class CGenValueArray : public VObjectArray {
 public:
  CGenValueArray() : VObjectArray(2) {}
  VValue* At(int32_t i) const { return static_cast<VValue*>(GetObject(i)); }
  void Add(VValue* value);
};

class CQR_Column : public VObject {
 public:
  explicit CQR_Column(CQR_Document* report);
  ~CQR_Column() override;
  CQR_Column(const CQR_Column&) = delete;
  CQR_Column& operator=(const CQR_Column&) = delete;

  CQR_Data_Ref* Reference() const { return fReference.get(); }
  void SetReference(CQR_Data_Ref* reference);  // takes it over
  int16_t DataType() const { return fReference ? fReference->ValueType() : kQRTypeUnknown; }
  int32_t BreakCount() const { return breakLines.GetCount(); }
  CQR_BreakLine* Break(int32_t level) const { return breakLines.At(level); }

  // The current and previous values of a run.
  VValue* Current() const { return fCurrent.get(); }
  VValue* Previous() const { return fPrevious.get(); }
  void DropValues();
  // The current value moves to the previous one; with compare, changed says whether the two differ.
  void TakeValue(VValue* value, bool compare = true);

  // The width the column prints at; computed on first need when automatic.
  int16_t EffectiveWidth();
  void SetWidth(int16_t width);
  void InvalidateWidth() {
    if (automaticWidth) effectiveWidth = -1;
  }
  // The widest of title, reference name, format and the operation labels, plus 4.
  int16_t ComputeAutomaticWidth();
  // Widened to what the current value needs, for an automatic column.
  void EstimateWidthFromValue(VPainter& painter);
  // The resolved alignment of a cell of that row kind (9, 10 or 11).
  int16_t AlignmentFor(int16_t rowKind) const;
  const CQR_FontInfo& FontOfRow(int16_t rowKind) const;

  CQR_CellBorders titleBorder;
  CQR_CellBorders dataBorder;
  VStr<63> title;
  CQR_FontInfo titleFont;
  CQR_FontInfo dataFont;
  int32_t x = 0;
  int16_t titleHeight = 0;
  int16_t secondHeight = 0;
  int16_t setWidth = 0;
  int16_t effectiveWidth = -1;
  int16_t margins[4] = {2, 2, 1, 1};
  VStr<63> format;
  std::vector<int32_t> recordList;
  uint8_t automaticWidth = 1;
  uint8_t storedFlag = 0;
  uint8_t oldFlag = 0;
  uint8_t repeatedValuesShown = 1;
  uint8_t hidden = 0;
  uint8_t changed = 0;
  uint8_t queryFlag = 0;
  uint8_t titleRowHidden = 0;
  uint8_t detailRowHidden = 0;
  uint8_t isSortColumn = 0;
  CQR_ArrayBreakLines breakLines;
  CQR_ArrayBreakLines spareBreakLines;
  CQR_Document* report;

 private:
  std::unique_ptr<CQR_Data_Ref> fReference;
  std::unique_ptr<VValue> fCurrent;
  std::unique_ptr<VValue> fPrevious;
};

class CQR_ArrayColumns : public VObjectArray {
 public:
  CQR_ArrayColumns() : VObjectArray(8) {}
  CQR_Column* Column(int32_t i) const { return static_cast<CQR_Column*>(GetObject(i)); }
};

class CQR_Document : public CQR_ArrayColumns {
 public:
  CQR_Document(CQR_BuilderPlugin* host, int16_t table);
  ~CQR_Document() override;
  CQR_Document(const CQR_Document&) = delete;
  CQR_Document& operator=(const CQR_Document&) = delete;

  // Resetting and the kind.
  void Reset();
  void New();
  void SetReportKind(int32_t kind);
  void SetReportKindGuarded(int32_t kind);
  int32_t ReportKind() const { return fReportKind; }

  // Columns (indexes from 0; out of range is ignored).
  int32_t ColumnCount() const { return GetCount(); }
  int16_t DataTypeOfColumn(int32_t i) const;
  CQR_Data_Ref* ReferenceOfColumn(int32_t i) const;
  void GetTitle(int32_t i, VString& title) const;
  void SetTitle(int32_t i, const VString& title);
  // Row kind 0 title, 1 data, 2 + c break level c, 1000 page header, 1001 page footer.
  bool GetFont(int32_t i, int16_t rowKind, CQR_FontInfo& font) const;
  void SetFont(int32_t i, int16_t rowKind, const CQR_FontInfo& font);
  bool GetHidden(int32_t i) const;
  void SetHidden(int32_t i, bool hidden);
  bool GetRepeatedValuesShown(int32_t i) const;
  void SetRepeatedValuesShown(int32_t i, bool shown);
  int16_t GetWidth(int32_t i);
  bool IsAutomaticWidth(int32_t i) const;
  void SetWidth(int32_t i, int16_t width);
  void GetFormat(int32_t i, VString& format) const;
  bool SetFormat(int32_t i, const VString& format);
  uint8_t GetBreakOperations(int32_t i, int32_t level) const;
  void SetBreakOperations(int32_t i, int32_t level, uint8_t operations);
  void GetBreakText(int32_t i, int32_t level, VString& text) const;
  void SetBreakText(int32_t i, int32_t level, const VString& text);
  // Rows -1 titles, -2 detail, -3 the last level, k break level k - 1.
  bool GetRowHidden(int32_t row) const;
  void SetRowHidden(int32_t row, bool hidden);
  int16_t GetBreakSpacing(int32_t level) const;
  void SetBreakSpacing(int32_t level, int16_t spacing);
  // Rows -1 title border, -2 data border, -3 the last level, k break level k - 1.
  CQR_CellBorders* Border(int32_t i, int32_t row);
  // False when the text could not be parsed (nothing changes).
  bool InsertColumn(int32_t position, const VString& referenceText);
  void DeleteColumn(int32_t i);
  void MoveColumn(int32_t i, bool towardsEnd);
  void SetReference(int32_t i, CQR_Data_Ref* reference);  // takes it over
  bool SetReferenceFromText(int32_t i, const VString& text, int16_t number);
  void SetFieldReference(int32_t i, int16_t table, int16_t field, int16_t subfield);
  void SetVariableReference(int32_t i, const VString& name);

  // The sort order: 1-based column numbers, negative descending; entry 0 the primary sort.
  const std::vector<int16_t>& SortOrder() const { return fSortOrder; }
  void SetSortOrder(const std::vector<int16_t>& order);
  int16_t BreakLevels() const { return fBreakLevels; }
  // The level of sort position p, and back.
  int32_t LevelOfPosition(int32_t p) const { return int32_t(fSortOrder.size()) - 1 - p; }

  // Page header (which 0) and footer (1).
  int16_t GetBandHeight(int32_t which) const { return fBandHeight[which & 1]; }
  void SetBandHeight(int32_t which, int16_t height);
  void GetBandText(int32_t which, int32_t part, VString& text) const;
  void SetBandText(int32_t which, int32_t part, const VString& text);
  // The unit the heights are edited in: 0 points, 1 centimetres, 2 inches.
  int16_t GetHeightUnit() const { return fHeightUnit; }
  void SetHeightUnit(int16_t unit) { fHeightUnit = unit >= 0 && unit <= 2 ? unit : 0; }
  bool GetFrame() const { return fFrame != 0; }
  void SetFrame(bool frame);
  // A band's picture (null when none) and its placement: 0 left, 1 centred, 2 right.
  VPicture* GetBandPicture(int32_t which) const { return fBandPicture[which & 1].get(); }
  int32_t GetBandPictureMode(int32_t which) const { return fBandPictureMode[which & 1]; }
  // Keeps a copy of the picture; null or a picture without data removes it.
  void SetBandPicture(int32_t which, const VPicture* picture, int32_t mode);
  void GetMargins(int16_t margins[4]) const;  // left, right, top, bottom
  void SetMargins(const int16_t margins[4]);

  int16_t MainTable() const { return fMainTable; }
  bool SetMainTable(int16_t table);
  int32_t RecordCount() const { return fRecordCount; }
  void RefreshRecordCount();
  int16_t NextFormulaNumber() { return ++fHighestFormula; }
  void RenumberFormulas();

  // The output, owned; replacing deletes the old one.
  CQR_Output* Output() const { return fOutput.get(); }
  void SetOutput(CQR_Output* output);
  CQR_Output* TakeOutput() { return fOutput.release(); }
  bool PrintJobDialogWanted() const { return fPrintJobDialog != 0; }
  void SetPrintJobDialogWanted(bool wanted) { fPrintJobDialog = wanted ? 1 : 0; }

  // Runs the report into its output; false when it could not run.
  bool Run();
  // The same into a preview output made for this run.
  bool RunPreview();

  // Document forms.
  int32_t WriteToStream(VStream& stream);
  int32_t ReadFromStream(VStream& stream);
  // The document file: read whole (a failed reading leaves an empty report), written beside its
  // name and renamed over it; ".q9qr" is added to a name without it.
  bool OpenDocument(const std::string& path);
  bool SaveDocument(const std::string& path);
  const std::string& DocumentPath() const { return fDocumentPath; }
  // The tags of the chunk the last reading stopped at ("REPT/Col /Info"), empty when none.
  const std::string& DamagedChunkName() const { return fDamagedChunk; }

  int32_t ChangeCount() const { return fChangeCount; }
  int32_t StructureChangeCount() const { return fStructureChangeCount; }
  bool Modified() const { return fModified != 0; }
  void ClearModified() { fModified = 0; }
  CQR_BuilderPlugin* Host() const { return fHost; }
  // While being reset the report tells its host of no change; the old state is answered.
  uint8_t SetBeingReset(uint8_t resetting) {
    const uint8_t old = fBeingReset;
    fBeingReset = resetting;
    return old;
  }

  // The tallest title of the visible columns plus 3, given to every column.
  void EqualiseTitleHeights();
  // Every column gets one break line per level.
  void RepairBreakLines();
  void Changed(bool structural = false);

  // A cross table's heading sort of the current run: 0 none, positive ascending.
  int16_t crossHeadingDirection = 0;

 private:
  friend class CQR_DocumentIFFReader;
  friend class QRRun;
  friend class QRDocumentWriter;

  void DeleteAllColumns();
  // The fixed big-endian records of the older editors (versions 0 and 1), after the header when
  // there is one; 0, or the first failure.
  int32_t ReadOldRecords(VStream& stream, int16_t version);
  // For cross tables: three automatic columns, each with three break lines.
  void MakeCrossColumns();
  int32_t LevelOfRow(int32_t row) const;

  std::unique_ptr<CQR_Output> fOutput;
  int32_t fStructureChangeCount = 0;
  int32_t fChangeCount = 0;
  int32_t fCurrentRecord = 0;
  int32_t fCurrentSubrecord = 0;
  int32_t fRecordCount = 0;
  int16_t fMargins[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int16_t fBandHeight[2] = {kQRDefaultBandHeight, kQRDefaultBandHeight};
  int16_t fMainTable = 1;
  int16_t fBreakLevels = 1;
  int16_t fHeightUnit = 0;
  int16_t fHighestFormula = 0;
  int32_t fReportKind = kQRListReport;
  CQR_FontInfo fBandFont[2];
  std::vector<int16_t> fSortOrder;
  uint8_t fFrame = 1;
  uint8_t fBeingReset = 0;
  uint8_t fModified = 0;
  uint8_t fPrintJobDialog = 1;
  uint8_t fRunning = 0;
  VText fBandTexts[2][3];
  std::unique_ptr<VPicture> fBandPicture[2];
  int32_t fBandPictureMode[2] = {1, 1};
  std::string fDocumentPath;
  std::string fDamagedChunk;
  CQR_BuilderPlugin* fHost;
};
