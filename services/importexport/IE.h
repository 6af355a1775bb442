// IE: one run of an import or an export over one data file in one format. The settings (IE_Settings)
// describe the run and own this object; its subclasses supply the format. Records travel in blocks:
// each column or item holds the values of up to 200 records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/values/LangValue.h"

class DataFileStream;
class IE_Settings;
class VFormContext;
struct FormReference;

// What a reading or positioning operation answers beside 0: the end of the data.
constexpr int16_t kEndOfData = -39;
// No first record of a block held.
constexpr int32_t kNoBlock = INT32_MAX;

// The element in the form a field of the type keeps (an alphanumeric one cut to its declared
// length); false when the field takes nothing from it. Texts are not converted here.
bool ValueForField(uint8_t type, int16_t declared, const LangValue* element, LangValue* value);

// While it lives, an export over all records has them as its table's selection, which its blocks
// read as they read any selection; the selection before comes back at its end.
class WholeTableSelection {
 public:
  explicit WholeTableSelection(const IE_Settings& settings);
  ~WholeTableSelection();
  WholeTableSelection(const WholeTableSelection&) = delete;
  WholeTableSelection& operator=(const WholeTableSelection&) = delete;

 private:
  int16_t fTable;
  std::vector<int32_t> fBefore;
};

// An import's new table holds as many fields as this, one per column.
constexpr int16_t kMostNewTableFields = 100;

class IE {
 public:
  explicit IE(IE_Settings& settings);
  virtual ~IE();
  IE(const IE&) = delete;
  IE& operator=(const IE&) = delete;

  virtual bool RunExport();
  // The values of selection positions first to first + count - 1 fetched into the items' blocks in
  // one transfer; kEndOfData when first is past the records.
  virtual int16_t FetchExportBlock(int32_t first, int32_t count);
  virtual bool RunImport();
  // The import's new table: begun with its box where the structure editor puts a new table (false
  // when the structure is full, and always on the server, which makes none); a field per column
  // added; then made on the server at once, named by the settings, its box moved past the others'
  // and the structure published. In the design environment with its structure window open the
  // window makes it, as it makes its own. The new table's number, 0 when none was made.
  bool CreateNewTable();
  void AddNewTableField(const std::string& name, uint8_t kind, int32_t width);
  int16_t CommitNewTable();
  // In form mode every record of a run passes through the run's form: its load event runs as an
  // export loads a record, its validation as an import saves one. Nothing outside form mode or
  // when the form cannot be had.
  void OpenFormContext();
  void CloseFormContext();
  // Around an import's records: the table's selection starts empty and OK at 1; in form mode the
  // run's form is the table's input form meanwhile. The end releases the current record and gives
  // the input form before back.
  void BeginImport();
  void EndImport();
  // The form's objects and form method told of the event, the process's variable scope plain
  // meanwhile; nothing without a form context.
  void RunFormEvent(int16_t event);
  virtual int16_t LoadExportRecord();
  int16_t NextRecord() { return IsImport() ? ReadRecord() : LoadExportRecord(); }
  // 0 when the file is of the object's format.
  virtual int16_t Recognise();
  // How the first line from the start of data ends: true for CR LF, which makes the platform 2;
  // a lone CR makes it 1 (the delimiters follow a change); the stream is put back.
  bool DetectLineEnd();
  virtual int16_t SkipRecord() { return 0; }
  virtual int16_t ReadRecord() { return 0; }
  virtual int16_t AnalyseFile();
  virtual int16_t RetypeColumns() { return 0; }
  virtual int16_t Rewind();
  int16_t SkipTo(int32_t n);
  virtual bool IsImport() const;
  virtual bool WriteHeader() { return false; }
  virtual bool WriteRecord(int32_t) { return false; }
  virtual bool WriteTrailer() { return false; }
  virtual void WriteLineEnd();
  virtual void WriteTab();
  // Text through the export map and the platform's character set; delimiters in it become spaces.
  virtual void WriteText(const std::string& text);
  virtual void WriteRaw(const std::string& bytes);
  // The text as WriteText writes it, appended to out (ascii: it holds no byte above 127).
  void AppendText(const std::string& text, bool ascii, std::string& out) const;
  // After an export's file was written whole: what the format does to it then; false fails the run.
  virtual bool FinishFile() { return true; }
  // What made the reader stop before the end of its data; empty when nothing did.
  virtual std::string ReaderFault() const { return {}; }
  // One line of the data file, ended by CR, LF or CR LF, cut at `most` bytes (the rest is the next
  // line); false at the end of the data with nothing read.
  bool ReadLine(std::string* text, int32_t most);
  // After a CR: the LF that follows it taken, any other byte put back.
  void SkipLineFeed();
  // Text read from the data file in the program's character set (UTF-8 with the platform 2).
  std::string FromFile(const std::string& bytes) const;

  int32_t BlockSize() const;
  int16_t EnsureBlock(int32_t first, int32_t count);
  // After a record was read or skipped (atEnd: the data ended there).
  void CountRecord(bool atEnd);
  void MeasureDelimiters();

  IE_Settings& settings;
  DataFileStream* input = nullptr;   // an import's data file
  DataFileStream* output = nullptr;  // an export's
  int64_t startOfData = 0;
  int32_t currentRecord = 0;
  int32_t firstOfBlock = kNoBlock;
  int32_t recordCount = 0;  // > 0 exact, < 0 an estimate of its magnitude, 0 none
  int32_t selectionSize = 0;
  int64_t fileSize = 0;
  uint8_t delimiterLengths[3] = {0, 0, 0};
  bool previewing = true;
  bool hasPictures = false;
  bool hasTexts = false;

 protected:
  int16_t LoadImportBlock(int32_t first);
  int16_t LoadExportBlock(int32_t first);
  void ChooseTransferMode();
  void ForgetBlock();
  // The block's records created in one transfer, one array per bound column.
  bool ImportBlock();
  bool ImportRecord(int32_t n);
  // The record the columns filled saved (through the form's validation in form mode) and kept for
  // the import's selection; false when it was refused.
  bool SaveImportedRecord();
  bool StoreIntoField(int16_t table, int16_t field, int32_t element, class IE_Field& column);
  void StoreIntoVariable(const std::string& name, int32_t element, class IE_Field& column);
  bool DeleteSelectionForReplace();

  std::vector<uint8_t> newTableFields;  // the new table's 66-byte field descriptions
  int16_t newTableBox[4] = {0, 0, 0, 0};  // top, left, bottom, right
  bool newTableBegun = false;
  bool newTableByEditor = false;  // the structure window makes it
  std::unique_ptr<VFormContext> formContext;  // the run's form in form mode
  std::unique_ptr<FormReference> keptInputForm;  // the table's input form while an import has its own
  std::vector<int32_t> exportRecords;  // the records an export writes, in order
  std::vector<int32_t> imported;       // the records an import saved: its selection at the end
};
