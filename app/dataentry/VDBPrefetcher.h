// VDBPrefetcher: the values a list form reads for the rows of one drawing pass, fetched from the
// server in one request instead of one request per row and field, with the record numbers of
// each row in the list's table and in the tables its fields come from. The fields a form reads are
// registered while it draws and kept in the structure as the form's 'LAYc' layout, so that the
// next pass fetches them from the start; a layout that does not match the structure is ignored.
// A row in use has its records installed as the current records of the list's table and its
// related tables, whose field reads the client's field access then answers from the cache.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

constexpr TbTypeCode kListLayoutType = TbFourCC("LAYc");
constexpr int16_t kListLayoutVersion = 1;

using TableSet256 = std::bitset<256>;

// One registered field: its table, its number and whether the cache holds its values.
struct PrefetchField {
  int16_t table = 0;
  int16_t field = 0;
  uint8_t hasValues = 0;
};

// What a 'LAYc' resource holds, and how it is read and written (6 bytes a field, 2 a table).
struct ListLayout {
  int16_t listTable = 0;
  std::vector<int16_t> tables;
  std::vector<PrefetchField> fields;
};
// False when the bytes are no layout of this list's table in the open structure.
bool ReadListLayout(const uint8_t* bytes, int32_t size, int16_t listTable, ListLayout* layout);
std::vector<uint8_t> WriteListLayout(const ListLayout& layout);

class VDBPrefetcher {
 public:
  VDBPrefetcher(int16_t formNumber, int16_t table);
  ~VDBPrefetcher();
  VDBPrefetcher(const VDBPrefetcher&) = delete;
  VDBPrefetcher& operator=(const VDBPrefetcher&) = delete;

  // The field's index in the field list, registered when it is new; -1 for a subtable field.
  int32_t AddField(int16_t table, int16_t field);
  // Fetches the window of rows (positions of the table's selection, from 0); false when nothing
  // was fetched (no field yet, no reply, a value of a type the rows do not carry).
  bool Fetch(int32_t firstRow, int32_t rowCount);
  // Installs the row's cached records as the current records of the related tables (the list's
  // table positioned on the row); false when the row is not cached and usable: a table
  // registered after the fetch makes every row unusable until the next one.
  bool UseRow(int32_t row);
  // The table's current record is the one the row in use installed, still as installed.
  bool ServesTable(int16_t table) const;
  // The row in use installed the table's record, or that it has none.
  bool InstalledTable(int16_t table) const { return fRowInUse >= 0 && fInstalled.count(table) > 0; }
  // The field of the row in use from the cache, for the field access of an installed record.
  bool CachedField(int16_t table, int16_t field, LangValue* raw) const;
  // The records the rows installed given back (each untouched since, or loaded read-only for it).
  void ReleaseInstalled();
  // A copy of the cached value (the caller disposes of it); false when it is not cached.
  bool GetValue(int16_t table, int16_t field, int32_t row, LangValue* value) const;
  // The row's record number in the table (-1 none, or not cached).
  int32_t RowRecord(int32_t row, int16_t table) const;
  // Frees the cache; the number of bytes freed.
  int32_t Purge();
  // The tables being entered keep their records: they are no longer replaced from the cache.
  void ExcludeTablesInEntry(const TableSet256& tables);

  int16_t Table() const { return fTable; }
  int32_t FirstRow() const { return fFirstRow; }
  int32_t RowCount() const { return fRowCount; }
  const std::vector<PrefetchField>& Fields() const { return fFields; }
  const TableSet256& RelatedTables() const { return fRelated; }
  bool Changed() const { return fChanged; }

 private:
  void ReadLayout();
  void CollectRelatedTables();
  void WriteLayout();

  bool fChanged = false;
  int16_t fFormNumber;
  int16_t fTable;
  TableSet256 fRelated;
  std::vector<int16_t> fTables;  // negative: registered since the last fetch
  int32_t fFirstRow = -1;
  int32_t fRowCount = 0;
  std::vector<PrefetchField> fFields;
  std::vector<std::vector<LangValue>> fRowValues;
  std::vector<std::vector<int32_t>> fRowRecords;
  std::vector<int16_t> fWireTables;  // the tables of the rows' record numbers, in the reply's order
  int32_t fRowInUse = -1;
  struct InstalledRecord {
    int32_t record;
    int32_t stamp;
  };
  std::map<int16_t, InstalledRecord> fInstalled;  // per table, what the row in use installed
};

// The process's current prefetcher for the time of a drawing pass (null outside one).
VDBPrefetcher* CurrentPrefetcher();
// What the client's field access asks of the current prefetcher (PrefetchFieldServices).
void RegisterPrefetchField(int16_t table, int16_t field);
bool PrefetcherServesTable(int16_t table);
bool PrefetchedField(int16_t table, int16_t field, LangValue* raw);
class CurrentPrefetcherScope {
 public:
  explicit CurrentPrefetcherScope(VDBPrefetcher* prefetcher);
  ~CurrentPrefetcherScope();
  CurrentPrefetcherScope(const CurrentPrefetcherScope&) = delete;
  CurrentPrefetcherScope& operator=(const CurrentPrefetcherScope&) = delete;

 private:
  VDBPrefetcher* fPrevious;
  int16_t fProcess;
};
