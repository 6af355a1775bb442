// DialectMapEntry: what the code-page diagnostics tool keeps per dialect: the dialect's flat tables
// of both sides as the conversion-table builder made them, an index of each to-UTF-16 table (every
// code with the list of its units, so that codes reached from several units show as duplicates), the
// pairs the user set aside ("trash"), and the reverse tables read from the from-UTF-16 tables.
// The tables are kept in the builder's form (host order, as the table-file writer takes them) and in
// the file's form (big-endian), which the per-character routines and the indexes read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using _XU_NonUnique = std::vector<uint16_t>;

// The index of a to-UTF-16 table.
class _XU {
 public:
  // Answers the duplicates count. One-byte tables index codes 0-254, others 0-65534; a zero unit is
  // indexed only under code 0; a trashed pair stays out.
  int32_t LoadFromTable(const std::vector<uint8_t>* fileForm);
  _XU_NonUnique& GetList(uint16_t code) { return fIndex[code]; }
  void AppendToList(uint16_t value, uint16_t code) { fIndex[code].push_back(value); }
  int32_t CountDuplicates() const;
  void MoveToTrash(uint16_t value, uint16_t code);
  void RestoreFromTrash(uint16_t value, uint16_t code);
  // "value;code;value;code..." in trash order.
  void FormatTrash(std::string* text) const;
  // Adds the pairs of such a text; a last field without its partner is ignored.
  void ParseTrash(const std::string& text);
  void RebuildDuplicates();
  // The pair joins the trash unless it is there already.
  void AddToTrashOnce(uint16_t value, uint16_t code) {
    if (!InTrash(value, code)) fTrash.emplace(value, code);
  }

  const std::map<uint16_t, _XU_NonUnique>& Index() const { return fIndex; }
  const std::vector<uint16_t>& Duplicates() const { return fDuplicates; }  // descending codes
  const std::multimap<uint16_t, uint16_t>& Trash() const { return fTrash; }  // (value, code)

 private:
  bool InTrash(uint16_t value, uint16_t code) const;

  std::map<uint16_t, _XU_NonUnique> fIndex;
  std::vector<uint16_t> fDuplicates;
  std::multimap<uint16_t, uint16_t> fTrash;
};

// The pairs (unit, character code) of a from-UTF-16 table, every unit 0-65534 in order.
class _UX {
 public:
  int32_t LoadFromTable(const std::vector<uint8_t>* fileForm);
  // The pairs (code, value) of a ranges block: the width (its first byte), a 16-bit count of ranges,
  // then per range its first and last code and one value per code (a byte for width 1), host order.
  // A range or a value that does not fit in what remains ends the reading.
  int32_t LoadFromRanges(const std::vector<uint8_t>* ranges);
  const std::vector<std::pair<uint16_t, uint16_t>>& Pairs() const { return fPairs; }

 private:
  std::vector<std::pair<uint16_t, uint16_t>> fPairs;
};

// One dialect as a project file records it, so that a set of dialects can be built again: the side
// (1 for Mac), the language, its name, both code pages, both sides' trash texts and the two build flags.
struct UnicodeProjectRecord {
  int32_t platform = 0;
  int32_t dialectCode = -2;
  std::string dialectName;
  int32_t macCodePage = 0;
  int32_t winCodePage = 0;
  std::string macTrash;
  std::string winTrash;
  int32_t autoCheck = 0;
  int32_t patchEuro = 0;
};

class _DCMapEntry {
 public:
  _DCMapEntry(int32_t lcid, const std::string& name);

  void Clear();
  // Builds both sides' flat and compact tables from the code pages and indexes the flat ones; the
  // builders' report of each side is appended to the diagnostics.
  bool BuildFromCodePages(int32_t macCodePage, int32_t windowsCodePage, std::string* diagnostics);
  // Takes the four flat tables in the builder's form, as a resource file keeps them; a table that is
  // not of its direction's size is refused and left out. The Mac to-UTF-16 table gives the width.
  // False when the Mac to-UTF-16 table is missing or refused.
  bool LoadTables(std::vector<uint8_t> macToUni, std::vector<uint8_t> macFromUni, std::vector<uint8_t> winToUni,
                  std::vector<uint8_t> winFromUni);
  // The entry's record for a project file, and the record taken back (the name is kept); the tables
  // are cleared until the next build.
  UnicodeProjectRecord MakeProject() const;
  void ApplyProject(const UnicodeProjectRecord& project);

  // One character through one side's table; false, with zero output, when that table is missing.
  bool UnicodeToMac(uint16_t unit, uint8_t bytes[3]) const { return ConvertFromUnicode(fMacFromUni, unit, bytes); }
  bool UnicodeToWindows(uint16_t unit, uint8_t bytes[3]) const {
    return ConvertFromUnicode(fWinFromUni, unit, bytes);
  }
  bool MacToUnicode(const uint8_t* source, uint16_t* unit) const { return ConvertToUnicode(fMacToUni, source, unit); }
  bool WindowsToUnicode(const uint8_t* source, uint16_t* unit) const {
    return ConvertToUnicode(fWinToUni, source, unit);
  }

  // The set's conversion-table file, named after the file base name with ".uni", in the folder;
  // false when a flat table is missing or the file cannot be written.
  bool WriteTableFile(const std::string& folder) const;
  bool HasFlatTables() const;
  // A built or loaded Mac to-UTF-16 table: the dialect can be tested.
  bool HasMacToUnicodeTable() const { return !fMacToUni.empty(); }

  int32_t GetLCID() const { return fLCID; }
  const std::string& GetName() const { return fName; }
  int32_t GetTableSet() const { return fTableSet; }
  const std::string& GetFileBaseName() const { return fFileBaseName; }
  int16_t GetWidth() const { return fWidth; }
  int32_t GetMacCodePage() const { return fMacCodePage; }
  int32_t GetWindowsCodePage() const { return fWindowsCodePage; }
  bool GetAutomaticCheck() const { return fAutomaticCheck; }
  void SetAutomaticCheck(bool on) { fAutomaticCheck = on; }
  bool GetEuroPatch() const { return fEuroPatch; }
  void SetEuroPatch(bool on) { fEuroPatch = on; }
  _XU* GetMacIndex() { return fMacIndexBuilt ? &fMacIndex : nullptr; }
  _XU* GetWindowsIndex() { return fWinIndexBuilt ? &fWinIndex : nullptr; }
  const _UX* GetMacReverse() const { return fMacFromUni.empty() && fMacRanges.empty() ? nullptr : &fMacReverse; }
  const _UX* GetWindowsReverse() const {
    return fWinFromUni.empty() && fWinRanges.empty() ? nullptr : &fWinReverse;
  }
  const std::string& GetMacTrashText() const { return fMacTrashText; }
  const std::string& GetWindowsTrashText() const { return fWinTrashText; }
  void SetMacTrashText(const std::string& text) { fMacTrashText = text; }
  void SetWindowsTrashText(const std::string& text) { fWinTrashText = text; }
  void SetMacEdited() { fMacEdited = true; }
  bool IsMacEdited() const { return fMacEdited; }
  // The edited sides (a code's units put in another order) written anew as pairs and ranges blocks
  // from their indexes, and their reverse tables read back from the ranges.
  void RebuildReverseTables();
  // An index as a pairs block (the width, the number of codes, then each code's values with the code)
  // and a ranges block (the width, the count, then the runs of consecutive codes with each first value).
  void WriteReverseHandles(const _XU& index, std::vector<uint8_t>* pairs, std::vector<uint8_t>* ranges) const;
  const std::vector<uint8_t>& GetMacRanges() const { return fMacRanges; }
  const std::vector<uint8_t>& GetMacPairs() const { return fMacPairs; }
  const std::vector<uint8_t>& GetWindowsRanges() const { return fWinRanges; }
  const std::vector<uint8_t>& GetWindowsPairs() const { return fWinPairs; }

 private:
  bool ConvertFromUnicode(const std::vector<uint8_t>& fileForm, uint16_t unit, uint8_t bytes[3]) const;
  bool ConvertToUnicode(const std::vector<uint8_t>& fileForm, const uint8_t* source, uint16_t* unit) const;
  void RebuildSide(_XU& index, const std::string& trashText, std::vector<uint8_t>* pairs,
                   std::vector<uint8_t>* ranges, _UX* reverse);

  int32_t fLCID;
  std::string fName;
  int32_t fTableSet = -1;
  std::string fFileBaseName;
  int16_t fWidth = 1;
  int32_t fMacCodePage = 0;
  int32_t fWindowsCodePage = 0;
  bool fAutomaticCheck = false;
  bool fEuroPatch = false;
  bool fMacEdited = false;
  bool fWinEdited = false;
  std::string fMacTrashText;
  std::string fWinTrashText;
  // The builder's form, written to the table file.
  std::vector<uint8_t> fBuiltMacToUni, fBuiltMacFromUni, fBuiltWinToUni, fBuiltWinFromUni;
  // The file's form of the same tables.
  std::vector<uint8_t> fMacToUni, fMacFromUni, fWinToUni, fWinFromUni;
  _XU fMacIndex, fWinIndex;
  bool fMacIndexBuilt = false, fWinIndexBuilt = false;
  _UX fMacReverse, fWinReverse;
  // The compact tables of the last build (ranges from UTF-16, pairs to UTF-16), until an edited side
  // is written anew into its own.
  std::vector<uint8_t> fMacPairs, fMacRanges, fWinPairs, fWinRanges;
};
