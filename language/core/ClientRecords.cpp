/*
 * Carries out record, lock, selection and sort work on tables by pairing numbered server requests
 * with calls on the installed ClientRecordServices, which holds the current record and the
 * selection. Requests go through Send, where 0 means success, and the functions that ask for a
 * reply check its size before reading it. The in-use alert chains several of them: it asks who
 * holds the lock, then for that holder's details, then opens the dialog. Sort criteria and
 * subrecord contexts live in resizable memory handles, so their code computes offsets and tracks
 * who frees each nested handle.
 */
#include "language/core/ClientRecords.h"

#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/RecordAccessServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kDeleteFailedMessage = 65;
constexpr int16_t kRecordInUseStrings = 176;
constexpr int16_t kUserStrings = 301;
// The sum of the reply's three parts: station name 32, user number 2, process name 32.
constexpr int32_t kHolderReplySize = 66;
constexpr int kDeepestSubtables = 32;

// A caller that passes reply owns the handle that comes back and disposes of it, whatever the
// error. Without one, the answer lands in ignored and is freed here.
int16_t Send(int16_t number, const void* data, int32_t size, TbHandle* reply = nullptr) {
  TbHandle ignored = nullptr;
  int16_t error = Installed<ClientRecordServices>().request(number, data, size, reply ? reply : &ignored);
  if (!reply) DisposeMemHandleRef(&ignored);
  return error;
}

// Keeps the server's selection and the client's copy in step. A negative record takes the other
// branch, which sends the table number alone and leaves the selection empty.
void SelectOnly(int16_t table, int32_t record) {
  if (record >= 0) {
    // The table first, then the record: the order of the request's template.
    uint8_t block[6];
    // Packed by hand because RecordBlock has the opposite order: here the table sits at offset 0
    // and the record at offset 2.
    std::memcpy(block, &table, 2);
    std::memcpy(block + 2, &record, 4);
    Send(kRequestSelectOne, block, int32_t(sizeof block));
    Installed<ClientRecordServices>().setSelection(table, 1, 0);
  } else {
    Send(kRequestSetSelectionSize, &table, 2);
    Installed<ClientRecordServices>().setSelection(table, 0, 0);
  }
}

// Copies a length-prefixed name out of a field of room bytes, length byte included. A length
// beyond the field is cut: with room 32, a length byte of 200 becomes 31, so the copy stays inside
// the field. No terminator is added.
void CopyName(const char* at, int32_t room, unsigned char* out) {
  uint8_t n = uint8_t(at[0]);
  if (n > room - 1) n = uint8_t(room - 1);
  out[0] = n;
  std::memcpy(out + 1, at + 1, n);
}


// Fields count from 1 and the handle opens its entry: field 1 is at 154, field 3 at 154 + 2 * 24 =
// 202. An entry beyond the end of the block reads as null, the same as a field without a subrecord
// context.
TbHandle SubrecordContextAt(TbHandle context, int16_t field) {
  TbHandle sub = nullptr;
  int64_t at = kRecordContextHead + int64_t(field - 1) * kRecordContextEntry;
  if (at + int64_t(sizeof sub) <= TbGetHandleSize(context)) std::memcpy(&sub, *context + at, sizeof sub);
  return sub;
}

// Overwrites the slot without releasing what it held, so the caller releases the old context
// first. Beyond the end of the block nothing is written.
void SetSubrecordContextAt(TbHandle context, int16_t field, TbHandle sub) {
  int64_t at = kRecordContextHead + int64_t(field - 1) * kRecordContextEntry;
  if (at + int64_t(sizeof sub) <= TbGetHandleSize(context)) std::memcpy(*context + at, &sub, sizeof sub);
}

}  // namespace

bool DeleteServerRecord(int16_t table, int32_t record, bool negateTable) {
  // Only the block sent carries the negated number: table 5 goes out as -5, while the error report
  // and the local calls below keep 5.
  RecordBlock block{record, int16_t(negateTable ? -table : table)};
  int16_t error = Send(kRequestDeleteRecord, &block, int32_t(sizeof block));
  if (error != 0) ReportDatabaseError(kDeleteFailedMessage, error, table, record, false);
  Installed<ClientRecordServices>().releaseCurrentRecord(table);
  Installed<ClientRecordServices>().refreshSelectionInfo(table);
  return error == 0;
}

void SaveCurrentRecord(int16_t table) {
  int32_t record = Installed<ClientRecordServices>().currentRecord(table);
  if (record == kNoRecord) return;
  if (record != kNewRecord) {
    Installed<ClientRecordServices>().updateRecord(table);
    return;
  }
  Installed<ClientRecordServices>().createRecord(table);
  // The number is read again because creation is expected to replace kNewRecord with a real one.
  // If it still reads kNewRecord, there is no record to select and the selection is emptied.
  int32_t saved = Installed<ClientRecordServices>().currentRecord(table);
  SelectOnly(table, saved == kNewRecord ? kNoRecord : saved);
}

void LoadRecordAndSelect(int32_t record, int16_t table, bool narrow) {
  Installed<ClientRecordServices>().releaseCurrentRecord(table);
  // A negative number skips the load altogether. With narrow, a record that fails to load empties
  // the selection; without it, the selection is left as it was.
  bool loaded = record >= 0 && Installed<ClientRecordServices>().loadRecord(table, record);
  if (narrow) SelectOnly(table, loaded ? record : kNoRecord);
}

void RefreshTableSelection(int16_t table) {
  TbHandle reply = nullptr;
  int32_t count = 0;
  // The count is the first four bytes of the reply. A failed request, no reply or a shorter one
  // leaves it at 0.
  if (Send(kRequestSelectAll, &table, 2, &reply) == 0 && reply && TbGetHandleSize(reply) >= 4) {
    std::memcpy(&count, *reply, 4);
  }
  DisposeMemHandleRef(&reply);
  if (count < 0) count = 0;
  Installed<ClientRecordServices>().setSelection(table, count, 0);
  Installed<ClientRecordServices>().refreshSelectionInfo(table);
  if (count > 0) {
    Installed<ClientRecordServices>().releaseCurrentRecord(table);
    Installed<ClientRecordServices>().loadRecordAtPosition(table, 0);
  }
}

void ReleaseRecordOnServer(int16_t table) {
  int32_t record = Installed<ClientRecordServices>().currentRecord(table);
  // Any negative current number goes out as kNoRecord, so the server never sees the client's
  // marker for a record not yet created.
  RecordBlock block{record >= 0 ? record : kNoRecord, table};
  Send(kRequestReleaseRecord, &block, int32_t(sizeof block));
}

// Unlike ReleaseRecordOnServer, this sends the number it is given, which need not be the table's
// current record.
void ReleaseRecordLock(int32_t record, int16_t table) {
  RecordBlock block{record, table};
  Send(kRequestUnlockRecord, &block, int32_t(sizeof block));
}

int16_t AskLockHolder(int16_t table, int32_t record) {
  RecordBlock block{record, table};
  TbHandle reply = nullptr;
  int16_t holder = 0;
  if (Send(kRequestLockHolder, &block, int32_t(sizeof block), &reply) == 0 && reply && TbGetHandleSize(reply) >= 2) {
    std::memcpy(&holder, *reply, 2);
  }
  DisposeMemHandleRef(&reply);
  return holder;
}

// Read-only is tested first because it needs no question to the server. A holder of 0 still
// reaches the dialog, which then shows the message with empty names, since HolderDetails asks only
// about numbers above 0.
void ShowRecordInUseAlert(int16_t table) {
  unsigned char text[256];
  if (Installed<ClientRecordServices>().tableIsReadOnly(table)) {
    GetIndexedString(text, kRecordInUseStrings, 2);
    ShowAttentionAlert(text);
    return;
  }
  int16_t holder = AskLockHolder(table, Installed<ClientRecordServices>().currentRecord(table));
  if (holder == -1) {
    GetIndexedString(text, kRecordInUseStrings, 4);
    ShowAttentionAlert(text);
    return;
  }
  GetIndexedString(text, kRecordInUseStrings, 3);
  ShowRecordInUseDialog(text, holder);
}

void RecordHolderUserText(int16_t user, unsigned char* text) {
  text[0] = 0;
  const ApplicationServices& app = Installed<ApplicationServices>();
  if (user == -1) return;
  if (user == 0) {
    GetIndexedString(text, kUserStrings, 1);
  } else if (user == 1) {
    if (!app.userName(1, text)) GetIndexedString(text, kUserStrings, 1);
  } else if (user >= 2 || user <= -11) {
    if (!app.userName(user, text)) text[0] = 0;  // a number no list holds shows nothing
  }
}

void HolderDetails(int16_t holder, unsigned char* user, unsigned char* station, unsigned char* process) {
  // Emptied before the request, so each way out leaves three valid strings.
  user[0] = station[0] = process[0] = 0;
  TbHandle reply = nullptr;
  if (holder > 0 && Send(kRequestHolderDetails, &holder, 2, &reply) == 0 && reply &&
      TbGetHandleSize(reply) >= kHolderReplySize) {
    CopyName(*reply, 32, station);
    int16_t number;
    std::memcpy(&number, *reply + 32, 2);
    RecordHolderUserText(number, user);
    CopyName(*reply + 34, 32, process);
  }
  DisposeMemHandleRef(&reply);
}

void ShowRecordInUseDialog(const unsigned char* message, int16_t holder) {
  unsigned char user[256], station[256], process[256];
  HolderDetails(holder, user, station, process);
  Installed<LanguageDialogServices>().showRecordInUseDialog(message, user, station, process);
}

void ClearSortCriteria(int16_t table) {
  SortCriteriaList* list = Installed<ClientRecordServices>().sortCriteria(table);
  if (!list) return;
  if (list->entries) {
    // Bounded by the block's real size as well as by count: if count says 3 but the block holds
    // two entries, only two are read.
    for (int16_t i = 0; i < list->count && (i + 1) * int32_t(sizeof(SortCriterion)) <= TbGetHandleSize(list->entries);
         ++i) {
      SortCriterion c;
      std::memcpy(&c, *list->entries + i * sizeof c, sizeof c);
      // isField is tested first because field and formula share the same bytes; in a field entry
      // those bytes are two numbers, not a handle to dispose of.
      if (!c.isField && c.formula) DisposeMemHandle(c.formula);
    }
    DisposeMemHandleRef(&list->entries);
  }
  list->count = 0;
  list->pending = false;
}

bool AddSortCriterion(int16_t table, bool isField, uint8_t direction, int16_t field, int16_t fieldTable,
                      TbHandle formula) {
  SortCriteriaList* list = Installed<ClientRecordServices>().sortCriteria(table);
  if (!list) return false;
  // A pending list is dropped before the new entry goes in. Clearing also resets the flag, so the
  // following calls add to the same list.
  if (list->pending) ClearSortCriteria(table);
  SortCriterion c{};
  c.direction = direction;
  c.isField = isField ? 1 : 0;
  if (isField) {
    // A Text field sorts by its text, as the engine sorts it and as a formula of Text does.
    const uint8_t type = Installed<ClientRecordServices>().fieldType(fieldTable == 0 ? table : fieldTable, field);
    if (field == 0 || type == 255 || type == kFieldPicture || type == kFieldSubtable || type == kFieldBlob) {
      return false;
    }
    // Stored as given: a fieldTable of 0 stays 0 here, although the type was looked up in table.
    c.field.field = field;
    c.field.table = fieldTable;
  } else {
    if (!formula) return false;
    // Once the entry is added the list owns the formula, and ClearSortCriteria disposes of it.
    // When false is returned the handle has not been disposed of and remains the caller's.
    c.formula = formula;
  }
  return AppendSortCriterion(list, c);
}

bool AppendSortCriterion(SortCriteriaList* list, const SortCriterion& c) {
  const int32_t size = (int32_t(list->count) + 1) * int32_t(sizeof c);
  if (!list->entries) {
    list->entries = NewMemHandle(size);
    if (!list->entries) return false;
  } else if (SetMemHandleSize(list->entries, size) != 0) {
    return false;
  }
  // The block is dereferenced only after the resize, which may have moved it. The count rises
  // last, so a failed allocation leaves the list as it was.
  std::memcpy(*list->entries + int64_t(list->count) * sizeof c, &c, sizeof c);
  ++list->count;
  return true;
}

void RebuildSubrecordContexts(TbHandle context, TbHandle descriptor, const unsigned char* tableName,
                              int16_t tableNumber) {
  // Subtables nest a few levels; a damaged structure whose subtables lead back to themselves stops.
  int& depth = CurrentLanguageCoreState().subrecordDepth;
  // The level is kept in the language core state and shared by the nested calls; the destructor
  // lowers it again on every return, early ones included.
  struct Depth {
    int& level;
    explicit Depth(int& d) : level(d) { ++level; }
    ~Depth() { --level; }
  } nesting(depth);
  // The level was already raised above, so 32 nested calls do their work and the 33rd returns at
  // once.
  if (depth > kDeepestSubtables || !context || TbGetHandleSize(context) < kRecordContextHead) return;
  int16_t fields = DescriptorFieldCount(descriptor);
  int32_t entries = (TbGetHandleSize(context) - kRecordContextHead) / kRecordContextEntry;
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  for (int16_t j = 1; j <= fields && j <= entries; ++j) {
    bool subtable = DescriptorFieldType(descriptor, j) == kSubtableFieldType;
    TbHandle sub = SubrecordContextAt(context, j);
    // The slot is cleared after the release; otherwise the last loop would descend into a released
    // context.
    if (!subtable && sub) {
      client.releaseSubrecordContext(sub);
      SetSubrecordContextAt(context, j, nullptr);
    } else if (subtable && !sub) {
      SetSubrecordContextAt(context, j, client.newSubrecordContext(DescriptorSubtable(descriptor, j)));
    }
  }
  if (fields != entries) {
    // Contexts of removed fields are released before the block shrinks, because their handles are
    // stored in the part cut off. Going from 5 entries to 3 releases 4 and 5, then resizes to 154
    // + 3 * 24 = 226 bytes.
    for (int16_t j = int16_t(fields + 1); j <= entries; ++j) {
      if (TbHandle sub = SubrecordContextAt(context, j)) client.releaseSubrecordContext(sub);
    }
    int32_t had = TbGetHandleSize(context);
    int32_t size = kRecordContextHead + kRecordContextEntry * int32_t(fields);
    if (SetMemHandleSize(context, size) != 0) return;
    // Growing from 3 fields to 5 takes the block from 226 to 274 bytes. The 48 new bytes are
    // zeroed so that new fields that are not subtables read as having no context.
    if (size > had) std::memset(*context + had, 0, size_t(size - had));
    for (int16_t j = int16_t(entries + 1); j <= fields; ++j) {
      if (DescriptorFieldType(descriptor, j) == kSubtableFieldType) {
        SetSubrecordContextAt(context, j, client.newSubrecordContext(DescriptorSubtable(descriptor, j)));
      }
    }
  }
  // The recursion below passes -1, so a subrecord context keeps the name and number it already
  // has.
  if (tableNumber != -1) {
    unsigned char name[32] = {0};
    if (tableName) {
      name[0] = tableName[0] > 31 ? 31 : tableName[0];
      std::memcpy(name + 1, tableName + 1, name[0]);
    }
    std::memcpy(*context + kRecordContextTableName, name, sizeof name);
    std::memcpy(*context + kRecordContextTableNumber, &tableNumber, 2);
  }
  for (int16_t j = 1; j <= fields; ++j) {
    TbHandle sub = SubrecordContextAt(context, j);
    TbHandle subDescriptor = DescriptorSubtable(descriptor, j);
    // A descriptor naming itself as its subtable is skipped here; longer loops are ended by the
    // depth limit.
    if (sub && subDescriptor && subDescriptor != descriptor) RebuildSubrecordContexts(sub, subDescriptor, nullptr, -1);
  }
}

void SendProcessInfo() {
  uint8_t block[kProcessInformationSize];
  Installed<ClientRecordServices>().processInformation(block);
  SentInformationState& last = CurrentLanguageCoreState().sentInformation;
  // Until a first send succeeds there is no copy to compare with, hence the flag.
  if (last.sent && std::memcmp(block, last.block, sizeof block) == 0) return;
  // The copy is updated only on success, so a failed send is tried again on the next call even if
  // the block has not changed.
  if (Send(kRequestProcessInformation, block, kProcessInformationSize) == 0) {
    std::memcpy(last.block, block, sizeof block);
    last.sent = true;
  }
}
