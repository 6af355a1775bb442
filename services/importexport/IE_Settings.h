// IE_Settings: everything that describes one import or export (the table, the format, delimiters
// and fill characters, the options, the data file and its stream, the format object, the import
// columns and the export items, the XML options), its settings file ('Q9SI'), and the choice of a
// data file's format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbWindows.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Field.h"

enum : uint8_t {
  kFormatDelimited = 0,
  kFormatFixedWidth = 1,
  kFormatDif = 2,
  kFormatSylk = 3,
  kFormatDbf = 4,
  kFormatOwn = 5,
  kFormatXml = 6,
};

enum : int16_t {
  kImportAdd = 0,
  kImportReplace = 1,
  kImportUpdate = 2,
};

constexpr uint32_t kSettingsProgramVersion = 0xF0010803u;
constexpr int16_t kSettingsVersion = 2;

// A growing byte buffer, or bytes read from the front, in the settings file's order of bytes.
class SettingsBytes {
 public:
  SettingsBytes() = default;
  explicit SettingsBytes(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  void SetSwapped(bool swapped) { fSwapped = swapped; }

  void Put8(uint8_t v) { fBytes.push_back(v); }
  void Put16(int16_t v) { PutWide(uint16_t(v), 2); }
  void Put32(uint32_t v) { PutWide(v, 4); }
  void PutBytes(const uint8_t* bytes, size_t n) { fBytes.insert(fBytes.end(), bytes, bytes + n); }
  void PutString(const std::string& macText);

  // False once the bytes ran out or a string was malformed; every later read then fails too.
  bool Get8(uint8_t* v);
  bool Get16(int16_t* v);
  bool Get32(uint32_t* v);
  bool GetBytes(uint8_t* out, size_t n);
  bool GetString(std::string* macText);
  bool Ok() const { return fOk; }

 private:
  void PutWide(uint32_t v, int bytes);
  bool GetWide(uint32_t* v, int bytes);

  std::vector<uint8_t> fBytes;
  size_t fAt = 0;
  bool fSwapped = false;
  bool fOk = true;
};

// The head of settings: the program's version, the settings' version and the byte-order mark. The
// settings' version, 0 when it is none this program reads (1 or 2); the rest then reads in the
// mark's order.
int16_t ReadSettingsHead(SettingsBytes& in);

class IE_Settings {
 public:
  // byOlderCommand: made by the older import and export entries.
  IE_Settings(int16_t table, bool byOlderCommand);
  ~IE_Settings();
  IE_Settings(const IE_Settings&) = delete;
  IE_Settings& operator=(const IE_Settings&) = delete;

  void DefaultDelimiters();
  void SetTable(int16_t table);
  bool SetDataFile(const std::string& nativePath);
  // The plain save-file dialog titled by the export's format, and the open-file dialog of an
  // import, which offers every file: in front of the window when given, each starting in the folder
  // it chose last; the chosen file's native path, empty when none was chosen.
  std::string ChooseExportFile(TbWindowPtr parent = nullptr, const std::string& proposedName = {}) const;
  // The save dialog's title for the data file of the format.
  std::string ExportFileTitle() const;
  std::string ChooseImportFile(TbWindowPtr parent = nullptr) const;
  // Opens an import's data file and recognises its format; false, with no format object, when it
  // could not be opened or no format fits (`error` then says why).
  bool OpenDataFile(const std::string& nativePath, bool withAlerts, std::string* error);
  // The same, the file read in the one format given, without alerts.
  bool OpenDataFileAs(const std::string& nativePath, uint8_t kind, std::string* error);
  void RecogniseFormat(int64_t fileSize, bool interactive);
  void SetTextFormat(uint8_t kind);
  void ResetColumns();
  IE_Field* AddImportField(uint8_t kind, const std::string& name, int16_t width, IE_Field* after);
  IE_Field* AppendImportField(uint8_t kind, const std::string& name, int16_t width) {
    return AddImportField(kind, name, width, columns.empty() ? nullptr : columns.back().get());
  }
  void ClearImportFields() { columns.clear(); }
  void ClearExportFields() { items.clear(); }
  // CloseDataFile also forgets the format object; ForgetDataFile only closes the file.
  void CloseDataFile();
  void ForgetDataFile();
  void MapImportToFields();
  void ExportAllFields();
  // Each column, in order, takes the next value of the form (FormItems); columns beyond them take none.
  // False when the form gives no value (no such form, or none of its objects holds one).
  bool MapImportFromForm(const std::string& formName);
  // The form's values become the exported items, in order.
  void ExportFieldsFromForm(const std::string& formName);
  // The format object of an export, made by the format number; false for a format not built.
  bool CreateExportEngine();
  // A plain engine that only counts the records (for the export's settings before a format).
  bool CreateEngine();

  void Save(SettingsBytes& out) const;
  // False (alert kind 14 in `error`) for an unknown version or bytes that end early.
  bool Load(SettingsBytes& in, std::string* error);
  void WriteFieldList(SettingsBytes& out) const;
  bool ReadImportFieldList(SettingsBytes& in);
  bool ReadExportFieldList(SettingsBytes& in);

  // The delimiters and fills as bytes, ended by the first zero.
  static std::string Characters(const std::array<uint8_t, 4>& field);

  int16_t table = 0;
  uint8_t format = kFormatDelimited;
  int16_t keptForm = 0;
  int16_t form = 1;
  std::string formName;  // the form the columns or items came from in form mode
  uint8_t codeDisplay = 2;
  std::array<uint8_t, 4> alphaFill{' ', 0, 0, 0};
  std::array<uint8_t, 4> numberFill{' ', 0, 0, 0};
  std::array<uint8_t, 4> dateFill{' ', 0, 0, 0};
  std::array<uint8_t, 4> fieldDelimiter{9, 0, 0, 0};
  std::array<uint8_t, 4> recordDelimiter{13, 10, 0, 0};
  std::array<uint8_t, 4> endOfFile{0, 0, 0, 0};
  uint8_t reserved1 = 0;
  uint8_t platform = 2;
  uint8_t convert = 1;
  uint8_t formOption = 0;
  uint8_t reserved2 = 0;
  uint8_t reserved3 = 0;
  uint8_t allRecords = 0;
  uint8_t advanced = 1;
  uint8_t createTable = 0;
  uint8_t loadedFromBlob = 0;
  uint8_t title = 0;
  uint8_t columnTitles = 0;
  uint8_t lineNumbers = 0;
  int32_t firstLine = 1;
  std::string titleText;
  uint8_t blockTransfer = 0;
  int16_t importMode = kImportAdd;
  std::vector<std::unique_ptr<IE_Field>> columns;  // an import's, in file order
  std::vector<std::unique_ptr<IE_Field>> items;    // an export's, in output order
  std::string newTableName;
  std::string dataFilePath;  // native (UTF-8)
  DataFileStream stream;
  std::unique_ptr<IE> engine;
  bool byOlderCommand = false;
  std::string encoding = "ISO-8859-1";
  std::array<uint8_t, 5> xmlOptions{1, 1, 0, 0, 0};
  std::string externalDtdPath;
  std::array<uint8_t, 3> xslOptions{0, 0, 0};
  std::string xslApplyPath;
  std::string xslInsertPath;
  uint8_t validation = 0;
  uint8_t alternateDtd = 0;
  std::string alternateDtdPath;
};
