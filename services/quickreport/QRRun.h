// QRRun: one run of a report over the selection of its table, driving the report's output row by
// row: the can-run test, the sort, the measuring pass, the printing pass with its break detection
// and accumulation (list reports), or the collection and output of the grid (cross tables).
#pragma once

#include <cstdint>
#include <memory>

#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/QRRecords.h"

class CQR_CrossData;
class CQR_Output;

// The results of an accumulator for an operations byte, as new values: sum, average, minimum,
// maximum (with a count), the count as a text, the standard deviation (with two or more).
// Times (type 11) give whole seconds.
void AddAccumulatorResults(const QRAccumulator& a, uint8_t operations, int16_t type, CGenValueArray& values);

class QRRun {
 public:
  explicit QRRun(CQR_Document& report);
  ~QRRun();

  // False when the report cannot run; the output was then not begun.
  bool Execute();

  // Shared with the cross table.
  bool Stopped() const;
  void Yield();
  bool LoadRecord(int32_t r);
  // Every column's value fetched anew (previous = current); with compare the changed flags set.
  void FetchValues(bool compare = true);
  int32_t SubrecordLines() const;
  // Columns whose reference gives a value for subrecord s take it; answers whether any did.
  bool TakeSubrecordValues(int32_t s);
  CQR_Document& Report() { return fReport; }
  CQR_Output& Output() { return *fOutput; }
  int32_t RecordCount() const { return fRecordCount; }
  int16_t WalkedTable() const { return fWalked; }
  bool Measuring() const { return fMeasuring; }

 private:
  bool CanRun() const;
  void ChooseBlockFetch();
  void FindRelations();
  void Sort();
  void LayOutColumns();
  bool BeginPageAndTitles();
  void DetectBreaks(bool firstRecord);
  // Closes the levels that changed (or all); false when printing must stop.
  bool ProcessBreaks(bool allLevels, bool measuring);
  void BreakCellValues(CQR_Column& column, int32_t level, const VString& breakValue, CGenValueArray& values);
  void Accumulate(int32_t level, bool subfields);
  bool DetailLines(bool measuring, int32_t r);
  void MeasuringPass();
  void PrintingPass();
  void WidenTo(CQR_Column& column, int32_t width);

  CQR_Document& fReport;
  CQR_Output* fOutput = nullptr;
  int16_t fWalked = 0;
  int32_t fRecordCount = 0;
  bool fMeasuring = false;
  bool fPageBreakInBreaks = false;
  QRRecordContext fContext;
  // Set when every column is a plain field of the walked table: values come by blocks.
  std::unique_ptr<QRFieldBlock> fBlock;
  int32_t fRecord = 0;
  // The chains to the other tables the columns show, followed for each record.
  std::vector<std::vector<QRRelationStep>> fRelations;
  std::vector<QRRecordContext> fRelatedContexts;
};
