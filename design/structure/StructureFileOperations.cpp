// StructureFileOperations: each call makes the file current, checks what it is given against the
// file's own records and then changes them through the structure's record operations, which write
// a local file at once. The pass of CheckStructureFile reads every count against the bytes that hold
// it before it follows it.
#include "design/structure/StructureFileOperations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/StructureFont.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/TableNaming.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kMostStructureTables = 254;
constexpr int16_t kNewAlphaLength = 20;
constexpr int kDeepestSubtable = 8;
constexpr int16_t kTemplateRectangle = 96;

// The file made current for one call and the current one put back; `error` when it is not open.
class FileInUse {
 public:
  explicit FileInUse(int16_t file) : fSaved(CurPseudoResFile()) {
    if (file == 0) return;
    UsePseudoResFile(file);
    error = PseudoResError;
    if (error == 0 && CurPseudoResFile() != file) error = kPseudoResNoFile;
  }
  // The file's own head: a search of the chain would find another file's.
  bool HasOwnHead() const { return Get1PseudoResource(kStructureHeadType, 0) != nullptr; }
  ~FileInUse() {
    if (fSaved) UsePseudoResFile(fSaved);
  }
  int16_t error = 0;

 private:
  int16_t fSaved;
};

int16_t Word(TbHandle h, int32_t at) {
  int16_t v = 0;
  if (h && *h && at >= 0 && int64_t(at) + 2 <= TbGetHandleSize(h)) std::memcpy(&v, *h + at, 2);
  return v;
}

bool KnownFieldType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldText: case kFieldPicture: case kFieldDate: case kFieldBoolean:
    case kFieldSubtable: case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: case kFieldBlob:
      return true;
    default: return false;
  }
}

int32_t EntryAt(int16_t field, int32_t offset) { return kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + offset; }

// The field count when the descriptor's bytes hold that many entries, else -1.
int16_t WholeFieldCount(TbHandle d) {
  if (!d || !*d || TbGetHandleSize(d) < kTableDescriptorHeadSize) return -1;
  const int16_t fields = Word(d, kDescriptorFieldCount);
  if (fields < 0 || kTableDescriptorHeadSize + int64_t(fields) * kFieldEntrySize > TbGetHandleSize(d)) return -1;
  return fields;
}

struct Pass {
  int16_t tables = 0;
  std::vector<TbHandle> definitions;  // table t at t - 1
  std::vector<TbHandle> all;          // tables and subtables, each once
  int16_t error = 0;
};

// The open structure's definitions are the loaded ones the language reads; another file's, its
// resources.
bool IsOpenStructure() { return gStructurePseudoResFile && gStructurePseudoResFile->GetRefNum() == CurPseudoResFile(); }

TbHandle TableDefinition(int16_t table) {
  TbHandle loaded = IsOpenStructure() ? GetTableDescriptor(table) : nullptr;
  return loaded ? loaded : Get1PseudoResource(kStructureDescriptorType, TableEntryWord(table, kEntryDescriptorId));
}

TbHandle SubtableOf(TbHandle d, int16_t field) {
  if (FieldType(d, field) != kFieldSubtable) return nullptr;
  TbHandle loaded = IsOpenStructure() ? DescriptorSubtable(d, field) : nullptr;
  return loaded ? loaded : Get1PseudoResource(kStructureDescriptorType, Word(d, EntryAt(field, kFieldEntrySubtableNumber)));
}

// A definition and the subtables below it, whole; the first fault in pass.error.
void Gather(Pass& pass, TbHandle d, int depth) {
  if (pass.error) return;
  const int16_t fields = WholeFieldCount(d);
  if (fields < 0 || depth > kDeepestSubtable) {
    pass.error = kStructureBadTable;
    return;
  }
  for (TbHandle seen : pass.all)
    if (seen == d) {
      pass.error = kStructureBadTable;  // a subtable held twice, or by itself
      return;
    }
  pass.all.push_back(d);
  for (int16_t f = 1; f <= fields && !pass.error; ++f) {
    if (FieldType(d, f) != kFieldSubtable) continue;
    TbHandle sub = SubtableOf(d, f);
    if (!sub) {
      pass.error = kTbResNotFound;
      return;
    }
    Gather(pass, sub, depth + 1);
  }
}

// The entry a relation of the field ends on, through its subtable path; null for none, and
// pass.error for a relation that leads nowhere.
uint8_t* RelationTarget(Pass& pass, TbHandle d, int16_t field) {
  const uint8_t type = FieldType(d, field);
  if (type == kFieldSubtable) return nullptr;
  const int16_t table = Word(d, EntryAt(field, kFieldEntryRelatedTable));
  int16_t target = Word(d, EntryAt(field, kFieldEntryRelatedField));
  if (table == 0 && target == 0) return nullptr;
  if (table < 1 || table > pass.tables) {
    pass.error = kStructureBadTable;
    return nullptr;
  }
  TbHandle at = pass.definitions[size_t(table - 1)];
  const int16_t depth = Word(d, EntryAt(field, kFieldEntryPathLength));
  if (depth < 0 || depth > kMostRelationPath) {
    pass.error = kStructureBadTable;
    return nullptr;
  }
  for (int16_t step = 0; at && step < depth; ++step) {
    at = target >= 1 && target <= WholeFieldCount(at) ? SubtableOf(at, target) : nullptr;
    target = Word(d, EntryAt(field, kFieldEntryPath + 2 * step));
  }
  if (!at || target < 1 || target > WholeFieldCount(at) || FieldType(at, target) == kFieldSubtable) {
    pass.error = kStructureBadTable;
    return nullptr;
  }
  return reinterpret_cast<uint8_t*>(*at) + EntryAt(target, kFieldEntryAttributes);
}


// A table of the open structure is also one of the data file: the server makes it (the client asks
// it with request 66, as the structure editor does) and its directory takes the table at once.
int16_t AddOpenStructureTable(const unsigned char* name, int16_t left, int16_t top, int16_t* table) {
  if (ProgramIsServer())
    return AddServerTable(name, TbRect{top, left, int16_t(top + kNewTableBoxHeight),
                                       int16_t(left + StructureNameWidth(name, 0) + kNewTableNameMargin)},
                          table);
  const int16_t old = DescriptorTableCount();
  const int16_t box[4] = {top, left, int16_t(top + kNewTableBoxHeight), int16_t(left + kNewTableNameMargin)};
  TbHandle reply = ClientSendServerRequest(kRequestCreateTableAt, box, sizeof box, kTemplateRectangle, 0);
  int16_t number = 0;
  if (reply && TbGetHandleSize(reply) >= 2) std::memcpy(&number, *reply, 2);
  if (reply) TbDisposeHandle(reply);
  if (const int16_t err = LastRequestError()) return err;
  if (number < 1) return kStructureBadTable;
  LoadTablesMadeByThisClient();
  ExtendTableArrays(old);
  BumpStructureCounter();
  if (TbHandle d = TableDescriptor(number)) TellListsOfTable(d, true);
  StoreTableName(number, name);
  *table = number;
  return 0;
}

// The table's two marks of the structure head; in a client under the head's edit lock (refused with
// the editor's alert when another user holds it: the table stays, unmarked).
int16_t SetMarks(int16_t table, bool invisible, bool deletionNotSecured) {
  if (!invisible && !deletionNotSecured) return 0;
  const bool local = ProgramIsServer() || !IsOpenStructure();
  if (!local && !LockStructureHead()) return 0;
  SetTableEntryByte(table, kEntryInvisible, invisible ? 1 : 0);
  SetTableEntryByte(table, kEntryDeletionNotSecured, deletionNotSecured ? 1 : 0);
  if (!local) {
    UnlockStructureHead();
    return 0;
  }
  ChangedPseudoResource(StructureHead());
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  return 0;
}

}  // namespace

int16_t AddStructureTable(int16_t file, const unsigned char* name, bool invisible, bool deletionNotSecured,
                          int16_t left, int16_t top, int16_t* table) {
  *table = 0;
  FileInUse use(file);
  if (use.error) return use.error;
  if (!use.HasOwnHead()) return kTbResNotFound;
  if (!name || name[0] == 0) return kTbParamErr;
  if (StructureTableTotal() >= kMostStructureTables) return kStructureBadTable;
  unsigned char cut[32];
  cut[0] = uint8_t(std::min<int>(name[0], kTableNameSlot - 1));
  std::memcpy(cut + 1, name + 1, cut[0]);
  const int16_t err = IsOpenStructure() ? AddOpenStructureTable(cut, left, top, table)
                                        : AddTableResources(0, cut, false, true, left, top, table);
  if (err) return err;
  return SetMarks(*table, invisible, deletionNotSecured);
}

int16_t AddStructureField(int16_t file, int16_t table, int16_t subtableField, const unsigned char* name,
                          uint8_t type, int16_t* field) {
  *field = 0;
  FileInUse use(file);
  if (use.error) return use.error;
  if (!use.HasOwnHead()) return kTbResNotFound;
  if (table < 1 || table > StructureTableTotal()) return kStructureBadTable;
  if (!name || name[0] == 0 || !KnownFieldType(type)) return kTbParamErr;
  return AddFieldToTable(0, table, subtableField, name, type, kNewAlphaLength, kNewFieldFlags, field);
}

int16_t ChangeStructureRelation(int16_t file, int16_t table, int16_t field, int16_t relatedTable,
                                int16_t relatedField) {
  FileInUse use(file);
  if (use.error) return use.error;
  if (!use.HasOwnHead()) return kTbResNotFound;
  return SetFieldRelation(0, table, field, relatedTable, relatedField);
}

int16_t CheckStructureFile(int16_t file) {
  FileInUse use(file);
  if (use.error) return use.error;
  TbHandle head = Get1PseudoResource(kStructureHeadType, 0);
  if (!head || !*head) return kTbResNotFound;
  Pass pass;
  pass.tables = StructureTableTotal();
  if (pass.tables < 0 || TbGetHandleSize(head) < kStructureHeadBytes ||
      (pass.tables > 0 && kTableEntryBase + int64_t(kTableEntryBytes) * (pass.tables + 1) > TbGetHandleSize(head)))
    return kStructureBadTable;
  TbHandle names = Get1PseudoResource(kStructureNamesType, 0);
  if (!names) return kTbResNotFound;
  if (int64_t(kTableNameSlot) * pass.tables > TbGetHandleSize(names)) return kStructureBadTable;
  for (int16_t t = 1; t <= pass.tables; ++t) {
    TbHandle d = TableDefinition(t);
    if (!d) return kTbResNotFound;
    pass.definitions.push_back(d);
  }
  for (TbHandle d : pass.definitions) Gather(pass, d, 0);
  if (pass.error) return pass.error;

  // The marks of the fields relations end on, made again; only the definitions they change are written.
  std::vector<std::vector<uint8_t>> before;
  for (TbHandle d : pass.all) before.emplace_back(reinterpret_cast<uint8_t*>(*d), reinterpret_cast<uint8_t*>(*d) + TbGetHandleSize(d));
  for (TbHandle d : pass.all)
    for (int16_t f = 1; f <= WholeFieldCount(d); ++f)
      if (FieldType(d, f) != kFieldSubtable) (*d)[EntryAt(f, kFieldEntryAttributes)] &= char(~kAttributeRelationTarget);
  std::vector<uint8_t*> targets;
  for (TbHandle d : pass.all)
    for (int16_t f = 1; f <= WholeFieldCount(d) && !pass.error; ++f)
      if (uint8_t* target = RelationTarget(pass, d, f)) targets.push_back(target);
  if (pass.error) {
    for (size_t i = 0; i < pass.all.size(); ++i) std::memcpy(*pass.all[i], before[i].data(), before[i].size());
    return pass.error;
  }
  for (uint8_t* target : targets) *target = uint8_t(*target | kAttributeRelationTarget);
  bool changed = false;
  for (size_t i = 0; i < pass.all.size(); ++i) {
    if (std::memcmp(*pass.all[i], before[i].data(), before[i].size()) == 0) continue;
    if (!ChangedPseudoResource(pass.all[i])) return PseudoResError ? PseudoResError : int16_t(kTbMemFullErr);
    changed = true;
  }
  if (!changed) return 0;
  NoteDescriptorChange();
  if (IsLocalPseudoResFile(CurPseudoResFile()) && !UpdatePseudoResFile(CurPseudoResFile()))
    return PseudoResError ? PseudoResError : int16_t(kTbIoErr);
  return 0;
}
