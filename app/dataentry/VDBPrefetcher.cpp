// VDBPrefetcher: the request goes out through the client's search services, which read the reply
// in the server's byte order, bound every length by what remains and take over the selections that
// come with it; a value of a type the rows do not carry makes the whole window uncached. The cached
// values serve the rows' field reads directly, so drawing a cached row asks the server nothing.
#include "app/dataentry/VDBPrefetcher.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/VDBTableContext.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// Four 16-bit words: the number of fields, the number of tables, the list's table and the version.
constexpr int32_t kLayoutHead = 8;

// The context lives on the stack for this one call, so its reference count plays no part and
// Release must not be called on it.
int32_t TableRecordSerial(int16_t table) {
  const VDBTableContext_Table context(table);
  return GetCurrentRecordSerial(&context);
}
constexpr int32_t kLayoutTableBytes = 2;
// Two words, table and field, then two bytes that are written as zero and ignored on reading.
constexpr int32_t kLayoutFieldBytes = 6;

// Copies the bytes because the address need not be aligned; the word is taken in the machine's own
// byte order, as PutWord stores it.
int16_t Word(const uint8_t* at) {
  int16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void PutWord(std::vector<uint8_t>& out, int16_t v) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), b, b + 2);
}

bool IsSubtableField(int16_t table, int16_t field) {
  return FieldType(TableDescriptor(table), field) == kFieldSubtable;
}

std::map<int16_t, VDBPrefetcher*>& CurrentPrefetchers() { return CurrentDataEntryState().prefetchers; }

}  // namespace

// Builds the result in a local and moves it out at the end, so a refused layout leaves *layout
// untouched.
bool ReadListLayout(const uint8_t* bytes, int32_t size, int16_t listTable, ListLayout* layout) {
  if (!bytes || size < kLayoutHead) return false;
  // A negative count becomes 0; no tables at all is then refused below, while no fields is
  // accepted.
  const int16_t c = std::max<int16_t>(Word(bytes), 0), d = std::max<int16_t>(Word(bytes + 2), 0);
  const int16_t table = Word(bytes + 4), version = Word(bytes + 6);
  const int16_t tableCount = DescriptorTableCount();
  if (version != kListLayoutVersion || table != listTable || table <= 0 || d <= 0 || d > tableCount) return false;
  // The size must match exactly, which is what lets both loops read without further bounds checks.
  // With 1 table and 2 fields it is 8 + 2 + 12 = 22 bytes.
  if (int64_t(size) != kLayoutHead + int64_t(kLayoutTableBytes) * d + int64_t(kLayoutFieldBytes) * c) return false;
  ListLayout read;
  read.listTable = table;
  const uint8_t* at = bytes + kLayoutHead;
  for (int16_t i = 0; i < d; ++i, at += kLayoutTableBytes) {
    const int16_t t = Word(at);
    // Either sign is accepted, and a negative number is kept negative, so UseRow refuses rows
    // until a Fetch has made it positive.
    if (t == INT16_MIN || std::abs(t) < 1 || std::abs(t) > tableCount) return false;
    read.tables.push_back(t);
  }
  for (int16_t i = 0; i < c; ++i, at += kLayoutFieldBytes) {
    // Stored values never count as cached: hasValues starts at 0 whatever the bytes say.
    PrefetchField f{Word(at), Word(at + 2), 0};
    if (f.table < 1 || f.table > tableCount) return false;
    if (f.field < 0 || f.field > DescriptorFieldCount(TableDescriptor(f.table))) return false;
    read.fields.push_back(f);
  }
  *layout = std::move(read);
  return true;
}

// Must mirror ReadListLayout: the counts come first, and all tables precede all fields.
std::vector<uint8_t> WriteListLayout(const ListLayout& layout) {
  std::vector<uint8_t> out;
  PutWord(out, int16_t(layout.fields.size()));
  PutWord(out, int16_t(layout.tables.size()));
  PutWord(out, layout.listTable);
  PutWord(out, kListLayoutVersion);
  for (int16_t t : layout.tables) PutWord(out, t);
  for (const PrefetchField& f : layout.fields) {
    PutWord(out, f.table);
    PutWord(out, f.field);
    out.push_back(0);  // the cache is purged before a layout is written
    out.push_back(0);
  }
  return out;
}

// The list's table is entered first, so that fTables holds it even when ReadLayout finds nothing
// usable and returns early.
VDBPrefetcher::VDBPrefetcher(int16_t formNumber, int16_t table) : fFormNumber(formNumber), fTable(table) {
  fTables.push_back(table);
  ReadLayout();
  CollectRelatedTables();
}

// Records are given back while fInstalled still lists them. Purge empties the values but keeps the
// field list, which WriteLayout then stores.
VDBPrefetcher::~VDBPrefetcher() {
  ReleaseInstalled();
  Purge();
  WriteLayout();
}

// Form number 0 has no stored layout: it is neither read here nor written by WriteLayout.
void VDBPrefetcher::ReadLayout() {
  if (fFormNumber == 0) return;
  TbHandle stored = GetPseudoResource(kListLayoutType, fFormNumber, false);
  if (!stored || !*stored) return;
  ListLayout layout;
  if (!ReadListLayout(reinterpret_cast<const uint8_t*>(*stored), TbGetHandleSize(stored), fTable, &layout)) return;
  fTables = layout.tables;
  // The list's table is needed in fTables for UseRow to install its record and position, so a
  // layout that lacks it gets it at the front.
  if (std::find_if(fTables.begin(), fTables.end(), [&](int16_t t) { return std::abs(t) == fTable; }) == fTables.end())
    fTables.insert(fTables.begin(), fTable);
  fFields = layout.fields;
}

// The list's table and every table reached from it through relation fields, transitively.
void VDBPrefetcher::CollectRelatedTables() {
  // A stack of tables still to scan. Each is marked in fRelated before it is pushed, so it is
  // scanned once and circular relations end: with 1 related to 2 and 2 back to 1, the second
  // meeting with 1 is skipped.
  std::vector<int16_t> pending{fTable};
  if (fTable > 0 && fTable < 256) fRelated.set(size_t(fTable));
  while (!pending.empty()) {
    const int16_t table = pending.back();
    pending.pop_back();
    TbHandle descriptor = TableDescriptor(table);
    const int16_t fields = descriptor ? DescriptorFieldCount(descriptor) : 0;
    for (int16_t f = 1; f <= fields; ++f) {
      if (FieldType(descriptor, f) == kFieldSubtable) continue;
      const int16_t related = DescriptorRelatedTable(descriptor, f);
      // The set has 256 bits, so a table numbered 256 or more is never marked as related and
      // UseRow installs nothing for it.
      if (related <= 0 || related >= 256 || related > DescriptorTableCount() || fRelated.test(size_t(related))) continue;
      fRelated.set(size_t(related));
      pending.push_back(related);
    }
  }
}

// Only AddField sets fChanged, so a pass that registered nothing new leaves the stored layout
// alone.
void VDBPrefetcher::WriteLayout() {
  if (!fChanged || fFields.empty() || fFormNumber == 0 || TableCountOfStructure() <= 0) return;
  ListLayout layout{fTable, {}, fFields};
  // The negative mark belongs to this object's fetches and is not stored.
  for (int16_t t : fTables) layout.tables.push_back(int16_t(std::abs(t)));
  const std::vector<uint8_t> bytes = WriteListLayout(layout);
  TbHandle handle = TbNewHandle(int32_t(bytes.size()));
  if (!handle) return;
  std::memcpy(*handle, bytes.data(), bytes.size());
  // The old layout makes way first, as the new one takes the same type and number. The new handle
  // is disposed of here only if adding it fails; otherwise the resources keep it.
  if (TbHandle old = GetPseudoResource(kListLayoutType, fFormNumber, false)) {
    RemovePseudoResource(old);
    TbDisposeHandle(old);
  }
  if (!AddPseudoResource(handle, kListLayoutType, fFormNumber)) {
    TbDisposeHandle(handle);
    return;
  }
  MarkPseudoResourcePurgeable(handle);
}

// Fields are only appended, so an index once returned stays valid. A first field of table 3 enters
// -3 in fTables, which stops UseRow until the next Fetch; a new field of a table already listed
// stops nothing, and GetValue just answers false for it.
int32_t VDBPrefetcher::AddField(int16_t table, int16_t field) {
  for (size_t i = 0; i < fFields.size(); ++i)
    if (fFields[i].table == table && fFields[i].field == field) return int32_t(i);
  if (IsSubtableField(table, field)) return -1;
  fFields.push_back(PrefetchField{table, field, 0});
  fChanged = true;
  if (std::find_if(fTables.begin(), fTables.end(), [&](int16_t t) { return std::abs(t) == table; }) == fTables.end())
    fTables.push_back(int16_t(-table));
  return int32_t(fFields.size() - 1);
}

// Leaves fFirstRow as it was: with fRowValues empty, the range tests in UseRow and GetValue fail
// for every row.
int32_t VDBPrefetcher::Purge() {
  int32_t freed = 0;
  for (auto& row : fRowValues)
    for (LangValue& v : row) {
      freed += GetValueMemorySize(v) + int32_t(sizeof v);
      DisposeValue(v);
    }
  for (auto& row : fRowRecords) freed += int32_t(row.size() * sizeof(int32_t));
  fRowValues.clear();
  fRowRecords.clear();
  for (PrefetchField& f : fFields) f.hasValues = 0;
  return freed;
}

// Drops the old window before anything else, so a failed fetch leaves no rows cached. The asked
// window is clamped to the selection: with 10 records, row 8 and a count of 5 give rows 8 and 9,
// and row 12 is moved back to 9 with a count of 1.
bool VDBPrefetcher::Fetch(int32_t firstRow, int32_t rowCount) {
  ReleaseInstalled();
  Purge();
  fFirstRow = -1;
  fRowCount = 0;
  if (fFields.empty() || rowCount <= 0) return false;
  const int32_t size = SelectionSizeOf(fTable);
  if (firstRow > size - 1) firstRow = std::max(size - 1, 0);
  firstRow = std::max(firstRow, 0);
  rowCount = std::min(rowCount, std::max(size - firstRow, 0));
  if (rowCount <= 0) return false;
  for (int16_t& t : fTables) t = int16_t(std::abs(t));
  // The rows carry the record numbers of the list's table, then of each other table in the order
  // the fields first name it.
  std::vector<int16_t> wire{fTable};
  // Columns follow the order of fFields, so value i of a row belongs to field i; GetValue relies
  // on this.
  std::vector<ClientListColumn> columns;
  for (const PrefetchField& f : fFields) {
    columns.push_back(ClientListColumn{f.table, f.field});
    if (std::find(wire.begin(), wire.end(), f.table) == wire.end()) wire.push_back(f.table);
  }
  const auto fetch = Installed<ClientSearchServices>().fetchListRows;
  std::vector<ClientFetchedRow> rows;
  // A reply with fewer or more rows than asked is refused as a whole, and the values it brought
  // are disposed of here because nothing else holds them yet.
  if (!fetch || fetch(fTable, firstRow, rowCount, columns, &rows) != 0 || rows.size() != size_t(rowCount)) {
    for (ClientFetchedRow& row : rows)
      for (LangValue& v : row.values) DisposeValue(v);
    return false;
  }
  fFirstRow = firstRow;
  fRowCount = rowCount;
  fWireTables = wire;
  // Moving the vectors hands the values to the cache, where Purge disposes of them later.
  for (ClientFetchedRow& row : rows) {
    fRowRecords.push_back(std::move(row.records));
    fRowValues.push_back(std::move(row.values));
  }
  for (PrefetchField& f : fFields) f.hasValues = 1;
  return true;
}

// Checks the window and the pending tables before touching any record, so a refusal leaves the
// current records as they were.
bool VDBPrefetcher::UseRow(int32_t row) {
  if (fFirstRow < 0 || row < fFirstRow || row >= fFirstRow + int32_t(fRowValues.size())) return false;
  for (int16_t t : fTables)
    if (t < 0) return false;
  // Asking again for the same row installs nothing a second time.
  if (row == fRowInUse) return true;
  fRowInUse = row;
  for (int16_t t : fTables) {
    // The size test comes first because testing a bit past the set's end throws. Tables taken out
    // by ExcludeTablesInEntry are passed over here.
    if (t >= 256 || !fRelated.test(size_t(t))) continue;
    const auto at = std::find(fWireTables.begin(), fWireTables.end(), t);
    if (at == fWireTables.end()) continue;  // no field of it was fetched: its record stays
    const int32_t record = RowRecord(row, t);
    if (!InstallCachedRecord(t, record)) continue;
    // The serial is read after the installation, so it is the installed record's own and a later
    // change shows up in ServesTable.
    fInstalled[t] = InstalledRecord{record, TableRecordSerial(t)};
    if (t == fTable) SetSelectionPosition(t, row);
  }
  return true;
}

// Compares the serial as well as the record number: on a client, the number alone would miss the
// same record loaded again.
bool VDBPrefetcher::ServesTable(int16_t table) const {
  const auto at = fInstalled.find(table);
  return fRowInUse >= 0 && at != fInstalled.end() && at->second.record >= 0 &&
         TableRecordSerial(table) == at->second.stamp && CurrentRecordOf(table) == at->second.record;
}

bool VDBPrefetcher::CachedField(int16_t table, int16_t field, LangValue* raw) const {
  return ServesTable(table) && GetValue(table, field, fRowInUse, raw);
}

// A table whose current record has been replaced by another since is left alone, as is one
// installed with no record (-1).
void VDBPrefetcher::ReleaseInstalled() {
  for (const auto& [table, installed] : fInstalled)
    if (installed.record >= 0 && CurrentRecordOf(table) == installed.record) UnloadCurrentRecord(table);
  fInstalled.clear();
  fRowInUse = -1;
}

// Positions are relative to the window: with fFirstRow at 20, row 23 is fRowValues[3]. When the
// answer is false, *value has not been written.
bool VDBPrefetcher::GetValue(int16_t table, int16_t field, int32_t row, LangValue* value) const {
  if (fFirstRow < 0 || row < fFirstRow || row >= fFirstRow + int32_t(fRowValues.size())) return false;
  for (size_t i = fFields.size(); i-- > 0;) {
    const PrefetchField& f = fFields[i];
    if (f.table != table || f.field != field) continue;
    if (!f.hasValues) return false;
    CopyValue(fRowValues[size_t(row - fFirstRow)][i], *value);
    return true;
  }
  return false;
}

// The column is the table's place in fWireTables: with tables 4 and 7 on the wire, the record of
// table 7 is column 1 of the row.
int32_t VDBPrefetcher::RowRecord(int32_t row, int16_t table) const {
  if (fFirstRow < 0 || row < fFirstRow || row >= fFirstRow + int32_t(fRowRecords.size())) return -1;
  const auto at = std::find(fWireTables.begin(), fWireTables.end(), table);
  if (at == fWireTables.end()) return -1;
  return fRowRecords[size_t(row - fFirstRow)][size_t(at - fWireTables.begin())];
}

// Bits are only cleared here, and the constructor alone sets them, so an exclusion lasts as long
// as the prefetcher.
void VDBPrefetcher::ExcludeTablesInEntry(const TableSet256& tables) { fRelated &= ~tables; }

// Uses find, not the subscript operator, so that asking never adds an empty entry for a process.
VDBPrefetcher* CurrentPrefetcher() {
  const auto& current = CurrentPrefetchers();
  const auto at = current.find(CurrentProcessNumber());
  return at == current.end() ? nullptr : at->second;
}

void RegisterPrefetchField(int16_t table, int16_t field) {
  if (VDBPrefetcher* p = CurrentPrefetcher()) p->AddField(table, field);
}

bool PrefetcherServesTable(int16_t table) {
  const VDBPrefetcher* p = CurrentPrefetcher();
  return p && p->ServesTable(table);
}

bool PrefetchedField(int16_t table, int16_t field, LangValue* raw) {
  const VDBPrefetcher* p = CurrentPrefetcher();
  return p && p->CachedField(table, field, raw);
}

// Remembers the prefetcher it replaces, so scopes can nest. The process number is kept so that the
// destructor restores the same entry it changed here.
CurrentPrefetcherScope::CurrentPrefetcherScope(VDBPrefetcher* prefetcher)
    : fPrevious(CurrentPrefetcher()), fProcess(CurrentProcessNumber()) {
  CurrentPrefetchers()[fProcess] = prefetcher;
}

CurrentPrefetcherScope::~CurrentPrefetcherScope() {
  // Without a previous prefetcher the entry is removed, leaving no pointer to one that may be
  // destroyed after the pass.
  if (fPrevious) CurrentPrefetchers()[fProcess] = fPrevious;
  else CurrentPrefetchers().erase(fProcess);
}
