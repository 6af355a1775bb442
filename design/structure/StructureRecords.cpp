// StructureRecords: every change goes the same way: the bytes changed in place, the resource marked
// changed (on a client that sends it to the server), and for a new table or field the file written.
// Checks come first, so that a refused call leaves every record as it was.
#include "design/structure/StructureRecords.h"

#include <algorithm>
#include <cstring>

#include "app/connection/RecordLayout.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/methods/CodeNames.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/StructureFont.h"
#include "design/structure/StructureState.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int16_t kTemplateIndexNumber = 39;
constexpr int16_t kTemplateFieldPath = 76;
constexpr int16_t kTemplateIndexRequest = 97;
constexpr uint8_t kPathOperationIndexChange = 3;
constexpr int16_t kSubtableBoxOffset = 260;
constexpr int16_t kOtherTypeLength = 30;
// Index numbers start at 0, so -1 is the mark for none; the index code below tests for old >= 0
// before it deletes anything.
constexpr int16_t kNoIndex = -1;
constexpr int16_t kNoChoiceList = -1;
constexpr int16_t kHeadInUseList = 302, kHeadInUseItem = 1;

// Reads through memcpy because the records are packed and an offset need not be aligned. A missing
// handle or an offset outside the record gives zero, which the callers take as "none".
template <typename T>
T ReadAt(TbHandle h, int32_t at) {
  T v{};
  if (h && *h && at >= 0 && at + int32_t(sizeof v) <= TbGetHandleSize(h)) std::memcpy(&v, *h + at, sizeof v);
  return v;
}
// A write outside the record is dropped without a sign, so a caller that adds data has to enlarge
// the handle with GrowTo first.
template <typename T>
void WriteAt(TbHandle h, int32_t at, T v) {
  if (h && *h && at >= 0 && at + int32_t(sizeof v) <= TbGetHandleSize(h)) std::memcpy(*h + at, &v, sizeof v);
}

// Grows a handle to the size, the new bytes zero; false when memory runs short.
bool GrowTo(TbHandle h, int32_t size) {
  // Never shrinks a record. Resizing may move the block, so a pointer taken from *h earlier is no
  // longer valid. The size is read back because it shows whether the resize took place.
  const int32_t had = TbGetHandleSize(h);
  if (size <= had) return true;
  TbSetHandleSize(h, size);
  if (TbGetHandleSize(h) != size) return false;
  std::memset(*h + had, 0, size_t(size - had));
  return true;
}

// The current pseudo-resource file, switched to the one named and put back when it ends.
class FileScope {
 public:
  // File 0 means the file that is already current. AddFieldToTable counts on this when it calls
  // AddTableResources with 0 inside its own scope.
  explicit FileScope(int16_t file) : fSaved(CurPseudoResFile()) {
    if (file != 0) UsePseudoResFile(file);
  }
  ~FileScope() { UsePseudoResFile(fSaved); }

 private:
  int16_t fSaved;
};

// Makes sure that a failure is never reported as 0, which the callers read as success: without a
// recorded error, the memory error -108 stands in.
int16_t LastResourceError() { return PseudoResError ? PseudoResError : int16_t(-108); }

// Fields count from 1, so field 1 starts right behind the head. The start of field n + 1 is also
// the size of a descriptor with n fields, which AppendFieldEntry uses to grow it.
int32_t FieldAt(int16_t field, int32_t offset) { return kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + offset; }

// The table box's size for its fields, as the structure window lays it out.
void FitBoxToFields(TbHandle descriptor, const unsigned char* newName) {
  // The height follows the number of fields until kTallestGrowingBox and then stays as it is. The
  // width is only ever widened, so a short new name does not narrow a box that an older name or
  // the user made wide.
  const StructureMetrics m = MeasureStructure();
  TbRect box = DescriptorBox(descriptor);
  const int16_t fields = DescriptorFieldCount(descriptor);
  if (fields <= kTallestGrowingBox) box.bottom = int16_t(box.top + m.titleHeight + 14 + fields * m.rowHeight);
  const int16_t wanted = int16_t(StructureNameWidth(newName, 1) + 2 * m.typeColumn + 23);
  if (box.right - box.left < wanted) box.right = int16_t(box.left + wanted);
  SetDescriptorBox(descriptor, box);
}

// The loaded descriptors are those of the open structure: another structure file a plug-in changes
// is read and written through its resources only.
bool HoldsOpenStructure() {
  // With no open structure file recorded, the answer is also true. The result depends on the
  // current file, so it has to be asked inside the FileScope.
  return !gStructurePseudoResFile || gStructurePseudoResFile->GetRefNum() == CurPseudoResFile();
}

// Prefers the loaded descriptor, so that a change reaches the copy the rest of the program works
// with; the resource is the fallback and the one way into another file.
TbHandle DescriptorOfTable(int16_t table) {
  const int16_t id = TableEntryWord(table, kEntryDescriptorId);
  TbHandle loaded = HoldsOpenStructure() ? GetTableDescriptor(table) : nullptr;
  return loaded ? loaded : GetPseudoResource(kStructureDescriptorType, id, true);
}

// The table (or the chain of subtable fields) that holds a descriptor, into a field path's words.
bool FindHolder(TbHandle wanted, TbHandle in, std::vector<int16_t>* path) {
  // Searches depth first and keeps the subtable fields walked through in path, dropping a field
  // again when its branch fails. A descriptor held by field 2 of the subtable in field 3 gives {3,
  // 2}; the table's own descriptor gives an empty path.
  if (in == wanted) return true;
  const int16_t fields = DescriptorFieldCount(in);
  for (int16_t f = 1; f <= fields; ++f) {
    if (FieldType(in, f) != kFieldSubtable) continue;
    path->push_back(f);
    if (TbHandle sub = DescriptorSubtable(in, f); sub && FindHolder(wanted, sub, path)) return true;
    path->pop_back();
  }
  return false;
}

// The field counts the engine and the language size their tables by, from the loaded descriptors.
void CountFields() {
  // Walks the loaded descriptors, so a new one has to be registered with SetTableDescriptor before
  // this call.
  if (!HoldsOpenStructure()) return;
  std::vector<int16_t> counts;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) counts.push_back(DescriptorFieldCount(GetTableDescriptor(t)));
  SetStructureCounts(counts);
}

// A server has nobody to ask and skips the request. The reply's content is not used, but its
// handle belongs to this function and is disposed of.
void Send(int16_t code, const void* block, int32_t length, int16_t dataTemplate) {
  if (ProgramIsServer()) return;
  if (TbHandle reply = ClientSendServerRequest(code, block, length, dataTemplate, 0)) TbDisposeHandle(reply);
}

}  // namespace

// The types a relation can start from. Text, picture, subtable and blob are among those refused.
bool IsRelationSourceType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger: case kFieldLong:
    case kFieldTime: return true;
    default: return false;
  }
}

bool IsIndexKeepingType(uint8_t type) { return IsRelationSourceType(type) || type == kFieldLong8; }

// Fetched again at each use instead of being kept, so callers do not hold on to a handle across a
// reload of the resource.
TbHandle StructureHead() { return GetPseudoResource(kStructureHeadType, 0, true); }
int16_t StructureTableTotal() { return ReadAt<int16_t>(StructureHead(), kHeadTableCount); }

// The entry is found with the table number itself, not the number less one, so kTableEntryBase
// lies one entry before that of table 1. A table outside 1 to the total reads as 0.
int16_t TableEntryWord(int16_t table, int32_t at) {
  if (table < 1 || table > StructureTableTotal()) return 0;
  return ReadAt<int16_t>(StructureHead(), kTableEntryBase + kTableEntryBytes * table + at);
}
uint8_t TableEntryByte(int16_t table, int32_t at) {
  if (table < 1 || table > StructureTableTotal()) return 0;
  return ReadAt<uint8_t>(StructureHead(), kTableEntryBase + kTableEntryBytes * table + at);
}
// A number past the total is ignored. A table being added therefore cannot be filled in through
// this setter until the head's count includes it.
void SetTableEntryWord(int16_t table, int32_t at, int16_t value) {
  if (table >= 1 && table <= StructureTableTotal())
    WriteAt<int16_t>(StructureHead(), kTableEntryBase + kTableEntryBytes * table + at, value);
}
void SetTableEntryByte(int16_t table, int32_t at, uint8_t value) {
  if (table >= 1 && table <= StructureTableTotal())
    WriteAt<uint8_t>(StructureHead(), kTableEntryBase + kTableEntryBytes * table + at, value);
}
uint8_t StructureHeadByte(int32_t at) { return ReadAt<uint8_t>(StructureHead(), at); }

// The result is a length-prefixed string, empty when the table has no slot. Unlike the head's
// entries, the slots start at table 1 with offset 0. The stored length is capped to the slot, so a
// damaged length byte cannot make the copy run into the next name.
void TableNameOf(int16_t table, unsigned char* name) {
  name[0] = 0;
  TbHandle names = GetPseudoResource(kStructureNamesType, 0, true);
  if (table < 1 || !names || !*names || TbGetHandleSize(names) < kTableNameSlot * table) return;
  const uint8_t length = uint8_t(std::min<int>(uint8_t((*names)[kTableNameSlot * (table - 1)]), kTableNameSlot - 1));
  name[0] = length;
  std::memcpy(name + 1, *names + kTableNameSlot * (table - 1) + 1, length);
}

// The rectangle is stored as four words in the order top, left, bottom, right.
TbRect DescriptorBox(TbHandle descriptor) {
  TbRect r{};
  r.top = ReadAt<int16_t>(descriptor, kDescriptorBox);
  r.left = ReadAt<int16_t>(descriptor, kDescriptorBox + 2);
  r.bottom = ReadAt<int16_t>(descriptor, kDescriptorBox + 4);
  r.right = ReadAt<int16_t>(descriptor, kDescriptorBox + 6);
  return r;
}

void SetDescriptorBox(TbHandle descriptor, const TbRect& box) {
  WriteAt<int16_t>(descriptor, kDescriptorBox, box.top);
  WriteAt<int16_t>(descriptor, kDescriptorBox + 2, box.left);
  WriteAt<int16_t>(descriptor, kDescriptorBox + 4, box.bottom);
  WriteAt<int16_t>(descriptor, kDescriptorBox + 6, box.right);
}

// The entry's word is signed; the conversion to unsigned keeps the top flag bit from spreading
// when the flags are widened for a test.
uint16_t FieldFlagsOf(TbHandle descriptor, int16_t field) { return uint16_t(FieldWord(descriptor, field, kFieldEntryFlags)); }
void SetFieldFlags(TbHandle descriptor, int16_t field, uint16_t flags) {
  SetFieldWord(descriptor, field, kFieldEntryFlags, int16_t(flags));
}

// Adds the resources of a table or of a subtable to the file. The result is 0 or an error, and out
// receives two different things: for a table its number, for a subtable the resource id of its
// descriptor, since a subtable has no number and no entry in the head.
int16_t AddTableResources(int16_t file, const unsigned char* name, bool subtable, bool visible, int16_t left,
                          int16_t top, int16_t* out) {
  FileScope scope(file);
  *out = 0;
  // A file without a structure head takes no table: nothing is added to it.
  if (!subtable && !StructureHead()) return kTbResNotFound;
  const int16_t count = StructureTableTotal();
  if (!subtable && count > kMostTables - 1) return kStructureBadTable;
  TbHandle forms = TbNewHandleClear(kEmptyFormListBytes);
  if (!forms) return -108;
  // The form list is added first because its id is written into the descriptor that follows.
  const int16_t formsId = UniquePseudoResourceID(kStructureFormListType);
  if (!AddPseudoResource(forms, kStructureFormListType, formsId)) {
    TbDisposeHandle(forms);
    return LastResourceError();
  }
  const int16_t number = subtable ? 0 : int16_t(count + 1);
  TbHandle d = NewTableDescriptor(number, 0);
  if (!d) return -108;
  WriteAt<int16_t>(d, kDescriptorFieldListNumber, formsId);
  const TbRect box{top, left, int16_t(top + kNewTableBoxHeight), int16_t(left + StructureNameWidth(name, 0) + kNewTableNameMargin)};
  SetDescriptorBox(d, box);
  const int16_t id = UniquePseudoResourceID(kStructureDescriptorType);
  // Once added, the handle belongs to the resource file; it is disposed of here only when adding
  // failed.
  if (!AddPseudoResource(d, kStructureDescriptorType, id)) {
    TbDisposeHandle(d);
    return LastResourceError();
  }
  // A subtable ends here: the head and the names do not know it, and it is reached through the
  // field that AddFieldToTable links to this id.
  if (subtable) {
    if (HoldsOpenStructure()) SetSubtableDescriptor(id, d);
    *out = id;
    if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
    return 0;
  }
  TbHandle head = StructureHead();
  TbHandle names = GetPseudoResource(kStructureNamesType, 0, true);
  const int32_t entry = kTableEntryBase + kTableEntryBytes * number;
  // Both records are grown before anything is written into either, so the writes below stay within
  // bounds.
  if (!head || !names || !GrowTo(head, std::max(entry + kTableEntryBytes, kStructureHeadBytes)) ||
      !GrowTo(names, kTableNameSlot * number))
    return LastResourceError();
  // The slot is cleared first so that nothing remains behind a short name. The copy takes the
  // length byte along with at most 31 characters, and the next line replaces that byte with the
  // capped length: a name of 40 characters is stored as 31.
  std::memset(*names + kTableNameSlot * (number - 1), 0, kTableNameSlot);
  std::memcpy(*names + kTableNameSlot * (number - 1), name, size_t(std::min<int>(name[0], 31)) + 1);
  (*names)[kTableNameSlot * (number - 1)] = char(std::min<int>(name[0], 31));
  std::memset(*head + entry, 0, kTableEntryBytes);
  std::memcpy(*head + entry + kEntryDescriptorId, &id, 2);
  (*head)[entry + kEntryInvisible] = visible ? 0 : 1;
  // The count is raised after the entry and the name are in place, as it is what makes the
  // accessors above accept the new number.
  WriteAt<int16_t>(head, kHeadTableCount, number);
  ChangedPseudoResource(names);
  ChangedPseudoResource(head);
  // Registering comes before counting, because CountFields reads the loaded descriptors.
  if (HoldsOpenStructure()) SetTableDescriptor(number, d);
  CountFields();
  *out = number;
  // Only a local file is written here; on a client the marking above is what passes the change on.
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  return 0;
}

// With subtableField 0 the field goes into the table itself, otherwise into the subtable which
// that field holds. outField stays 0 unless the field was added.
int16_t AddFieldToTable(int16_t file, int16_t table, int16_t subtableField, const unsigned char* name, uint8_t type,
                        int16_t alphaLength, uint16_t flags, int16_t* outField) {
  FileScope scope(file);
  *outField = 0;
  if (table < 1 || table > StructureTableTotal()) return kStructureBadTable;
  TbHandle d = DescriptorOfTable(table);
  if (!d) return kStructureBadTable;
  if (subtableField != 0) {
    if (FieldType(d, subtableField) != kFieldSubtable) return kStructureBadSubtableField;
    TbHandle holder = d;
    // The loaded subtable is preferred; for another file, or one not loaded yet, its resource is
    // found by the number kept in the holder's field.
    d = HoldsOpenStructure() ? DescriptorSubtable(holder, subtableField) : nullptr;
    if (!d) d = GetPseudoResource(kStructureDescriptorType, DescriptorSubtableNumber(holder, subtableField), true);
    if (!d) return kStructureBadSubtableField;
  }
  // Checked before a subtable's resources are made, so that a full table does not leave a subtable
  // without a field to hold it.
  if (DescriptorFieldCount(d) > kMostFieldsBeforeAdding) return kStructureNoRoom;
  int16_t subtableId = 0;
  if (type == kFieldSubtable) {
    // The new subtable's box is placed to the right of its holder and starts at the holder's
    // bottom edge: a holder with left 100 and bottom 80 puts it at left 360, top 80.
    const TbRect box = DescriptorBox(d);
    if (const int16_t err = AddTableResources(0, name, true, true, int16_t(box.left + kSubtableBoxOffset), box.bottom,
                                              &subtableId))
      return err;
  }
  const int16_t field = AppendFieldEntry(d, name, type, alphaLength, flags);
  if (field == 0) return -108;
  // The number links the field to its subtable in the stored record, and SetDescriptorSubtable
  // does the same for the loaded copy. Both have to be set before the descriptor is marked
  // changed.
  if (type == kFieldSubtable) {
    SetFieldWord(d, field, kFieldEntrySubtableNumber, subtableId);
    if (HoldsOpenStructure()) SetDescriptorSubtable(d, field, GetSubtableDescriptor(subtableId));
    (*d)[kDescriptorHasSubtables] = 1;
  }
  ChangedPseudoResource(d);
  CountFields();
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  *outField = field;
  return 0;
}

// Works on the bytes of one descriptor and returns the new field's number, 0 when memory runs
// short. It does not mark the resource changed; that is left to the caller.
int16_t AppendFieldEntry(TbHandle d, const unsigned char* name, uint8_t type, int16_t alphaLength, uint16_t flags) {
  const int16_t field = int16_t(DescriptorFieldCount(d) + 1);
  // The start of the field after the new one is the size needed: a fourth field needs the head and
  // four entries. The count is raised only once the room is there.
  if (!GrowTo(d, FieldAt(field + 1, 0))) return 0;
  WriteAt<int16_t>(d, kDescriptorFieldCount, field);
  const uint8_t length = uint8_t(std::min<int>(name[0], 31));
  // Clears the whole entry, so the values not set below, such as the relation, start as zero,
  // which means none.
  std::memset(*d + FieldAt(field, 0), 0, kFieldEntrySize);
  std::memcpy(*d + FieldAt(field, 1), name + 1, length);
  (*d)[FieldAt(field, 0)] = char(length);
  SetFieldType(d, field, type);
  // An alpha length is kept within 2 to 80: 1 becomes 2 and 200 becomes 80. The other types store
  // a fixed value and ignore the argument.
  SetFieldWord(d, field, kFieldEntryAlphaLength,
               type == kFieldAlpha ? int16_t(std::clamp<int16_t>(alphaLength, 2, 80)) : kOtherTypeLength);
  // For a subtable the passed flags are ignored and these words stay zero.
  if (type != kFieldSubtable) {
    SetFieldWord(d, field, kFieldEntryIndex, kNoIndex);
    SetFieldWord(d, field, kFieldEntryChoiceList, kNoChoiceList);
    SetFieldWord(d, field, kFieldEntryOptions, int16_t(kOptionAutoCreate));
    SetFieldFlags(d, field, flags);
    if (type == kFieldText || type == kFieldPicture) (*d)[kDescriptorHasTexts] = 1;
  }
  // The record layout depends on the types and lengths of the fields, so it is computed after the
  // new entry is complete.
  ComputeRecordLayout(d);
  FitBoxToFields(d, name);
  NoteDescriptorChange();
  return field;
}

// Relates a field directly to a field of another table, or of the same one. It changes the source
// field's record alone; the marks on the related field are the business of CommitRelation.
int16_t SetFieldRelation(int16_t file, int16_t table, int16_t field, int16_t relatedTable, int16_t relatedField) {
  FileScope scope(file);
  const int16_t count = StructureTableTotal();
  if (table < 1 || table > count || relatedTable < 1 || relatedTable > count) return kStructureBadTable;
  TbHandle source = DescriptorOfTable(table), target = DescriptorOfTable(relatedTable);
  if (!source || !target || field < 1 || field > DescriptorFieldCount(source) || relatedField < 1 ||
      relatedField > DescriptorFieldCount(target) || !IsRelationSourceType(FieldType(source, field)))
    return kStructureNoRoom;
  // The field is marked as indexed with the index still pending; no build is requested here.
  SetFieldFlags(source, field, uint16_t(FieldFlagsOf(source, field) | kFlagIndexed | kFlagIndexPending));
  SetFieldWord(source, field, kFieldEntryRelatedTable, relatedTable);
  SetFieldWord(source, field, kFieldEntryRelatedField, relatedField);
  // A path length of 0 says that the related field lies in the table itself and not in one of its
  // subtables.
  SetFieldWord(source, field, kFieldEntryPathLength, 0);
  ChangedPseudoResource(source);
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  return 0;
}

// Fills a new file with the resources a structure without tables needs. The file is written once,
// after all pieces have been added; a failure returns before that.
bool InitEmptyStructure(int16_t file) {
  FileScope scope(file);
  struct Piece {
    TbTypeCode type;
    int16_t id;
    int32_t size;
  };
  static const Piece kPieces[] = {
      {kStructureHeadType, 0, kStructureHeadBytes}, {kStructureNamesType, 0, 0}, {TbFourCC("Look"), 128, 1},
      {TbFourCC("PAQ9"), 0, 4}, {TbFourCC("PAQ9"), 1, 4}, {TbFourCC("DBPR"), 0, 20}, {TbFourCC("LIBA"), 0, 2},
      {TbFourCC("TPQ9"), 0, 0}, {TbFourCC("LEQ9"), 0, 50}, {TbFourCC("LiHe"), 0, 0},
  };
  for (const Piece& p : kPieces) {
    TbHandle h = TbNewHandleClear(p.size);
    if (!h) return false;
    if (p.type == kStructureHeadType) {
      WriteAt<uint16_t>(h, kHeadOptions, kNewStructureOptions);
      (*h)[4] = 15;
      (*h)[5] = 15;
      WriteAt<int16_t>(h, 10, 4444);
      // Each of these rectangles is 8 bytes long: its first two words stay 0 from the cleared
      // handle and its last two become -1.
      for (int32_t rect : {12, 20, 28, 36, 58}) {
        WriteAt<int16_t>(h, rect + 4, -1);
        WriteAt<int16_t>(h, rect + 6, -1);
      }
      WriteAt<int32_t>(h, 44, 54000);
      WriteAt<int16_t>(h, 68, 80);
      const uint8_t bytes[] = {1, 0, 1, 1, 1};
      std::memcpy(*h + 70, bytes, sizeof bytes);
    }
    if (p.type == TbFourCC("Look")) (*h)[0] = char(255);
    // A handle that was added belongs to the file from then on, so only the refused one is
    // disposed of.
    if (!AddPseudoResource(h, p.type, p.id)) {
      TbDisposeHandle(h);
      return false;
    }
  }
  return UpdatePseudoResFile(CurPseudoResFile());
}

// A negative field is a coded form of the number: -13 stands for -10 + 13 = 3. The request carries
// the coded value, while the flags need the real one. The last word is 0 for a build in the
// background, otherwise the ratio plus one, so that a synchronous request with ratio 0 sends 1 and
// stays distinct.
void RequestFieldIndex(TbHandle descriptor, int16_t field, int16_t ratio, bool synchronous) {
  const int16_t real = field < 0 ? int16_t(-10 - field) : field;
  const int16_t block[4] = {DescriptorTableNumber(descriptor), field, 0, int16_t(synchronous ? ratio + 1 : 0)};
  Send(kRequestBuildFieldIndex, block, sizeof block, kTemplateIndexRequest);
  SetStructureModified(true);
  SetFieldFlags(descriptor, real, uint16_t(FieldFlagsOf(descriptor, real) | kFlagIndexed));
}

// The path holds the operation in byte 0, then as words the first field at 2, the table at 4, the
// depth at 6 and the rest of the chain from 8. Field 4 of a subtable reached through fields 3 and
// 2 of table 5 gives 3, 5, 2, 2, 4; field 4 of table 5 itself gives 4, 5, 0.
void NotifyFieldIndexChange(TbHandle descriptor, int16_t field) {
  uint8_t path[kFieldPathBytes] = {};
  path[0] = kPathOperationIndexChange;
  const int16_t tables = DescriptorTableCount();
  for (int16_t t = 1; t <= tables; ++t) {
    std::vector<int16_t> chain;
    if (!FindHolder(descriptor, GetTableDescriptor(t), &chain)) continue;
    const int16_t first = chain.empty() ? field : chain.front();
    const int16_t depth = int16_t(chain.size());
    std::memcpy(path + 2, &first, 2);
    std::memcpy(path + 4, &t, 2);
    std::memcpy(path + 6, &depth, 2);
    int32_t at = 8;
    for (size_t i = 1; i < chain.size() && at + 2 <= kFieldPathBytes; ++i, at += 2) std::memcpy(path + at, &chain[i], 2);
    // At depth 0 the field already stands at offset 2; deeper down, it closes the chain.
    if (depth > 0 && at + 2 <= kFieldPathBytes) std::memcpy(path + at, &field, 2);
    Send(kRequestIndexChangeNotice, path, kFieldPathBytes, kTemplateFieldPath);
    return;
  }
}

void RequestDeleteIndex(int16_t index) {
  Send(kRequestDeleteIndex, &index, 2, kTemplateIndexNumber);
  SetStructureModified(true);
}

// Adds, rebuilds or removes a field's index. Adding to a field that has an index already drops the
// old one and requests a new one, so the same call serves as a rebuild.
void ChangeFieldIndex(TbHandle descriptor, int16_t field, bool add, int16_t ratio, bool synchronous) {
  const uint16_t flags = FieldFlagsOf(descriptor, field);
  // The old number has to be read now, as both branches overwrite it before they ask for its
  // deletion.
  const int16_t old = FieldWord(descriptor, field, kFieldEntryIndex);
  if (!add) {
    SetFieldFlags(descriptor, field, uint16_t(flags & ~kFlagIndexed));
    SetFieldWord(descriptor, field, kFieldEntryIndex, kNoIndex);
    // The record lets go of the index before its deletion is requested, so that the stored field
    // does not point to an index that is being removed.
    MarkDescriptorChanged(descriptor);
    NotifyFieldIndexChange(descriptor, field);
    if (old >= 0) RequestDeleteIndex(old);
    return;
  }
  SetFieldFlags(descriptor, field, uint16_t(flags | kFlagIndexed | kFlagIndexPending));
  SetFieldWord(descriptor, field, kFieldEntryIndex, kNoIndex);
  MarkDescriptorChanged(descriptor);
  // Without an old index there is nothing to announce or delete, and the build request follows
  // directly.
  if (old >= 0) {
    NotifyFieldIndexChange(descriptor, field);
    RequestDeleteIndex(old);
  }
  RequestFieldIndex(descriptor, field, ratio, synchronous);
}

// Finds where a field leads. For a subtable field that is the subtable, with pathField left at 0;
// for a relation it is the descriptor that holds the related field and that field's number. False
// leaves both results empty.
bool FollowRelation(TbHandle descriptor, int16_t field, int16_t* pathField, TbHandle* related) {
  *pathField = 0;
  *related = nullptr;
  const uint8_t type = FieldType(descriptor, field);
  if (type == kFieldSubtable) {
    *related = DescriptorSubtable(descriptor, field);
    return *related != nullptr;
  }
  if (type == kFieldText || type == kFieldPicture || type == kFieldBlob || type == 255) return false;
  const int16_t table = FieldWord(descriptor, field, kFieldEntryRelatedTable);
  int16_t target = FieldWord(descriptor, field, kFieldEntryRelatedField);
  if (table < 1 || target < 1) return false;
  TbHandle at = GetTableDescriptor(table);
  const int16_t depth = FieldWord(descriptor, field, kFieldEntryPathLength);
  // Each step enters the subtable held by target and takes the next target from the path. With
  // related field 3, depth 1 and a path of {2}, the walk enters the subtable in field 3 and ends
  // at its field 2. The limit on steps keeps a damaged depth from reading past the path.
  for (int16_t step = 0; at && step < depth && step < kMostRelationPath; ++step) {
    at = DescriptorSubtable(at, target);
    target = FieldWord(descriptor, field, kFieldEntryPath + 2 * step);
  }
  // The related field may have gone, or a step may have met a field without a subtable; the
  // results are set only after this check.
  if (!at || target < 1 || target > DescriptorFieldCount(at)) return false;
  *pathField = target;
  *related = at;
  return true;
}

// Makes the related field fit to be the target of a relation just set. Nothing happens when the
// relation leads nowhere or the field is a subtable.
void CommitRelation(TbHandle descriptor, int16_t field) {
  int16_t targetField = 0;
  TbHandle target = nullptr;
  if (!FollowRelation(descriptor, field, &targetField, &target) || FieldType(descriptor, field) == kFieldSubtable) return;
  const uint16_t source = FieldFlagsOf(descriptor, field);
  uint16_t flags = uint16_t(FieldFlagsOf(target, targetField) | kFlagRelationTarget);
  // Deletion control finds the related record by this field's value, so the value must be unique
  // and may not be modified afterwards.
  if (source & kFlagDeletionControl) flags = uint16_t((flags | kFlagUnique) & ~kFlagModifiable);
  SetFieldFlags(target, targetField, flags);
  MarkDescriptorChanged(target);
  if (!(flags & kFlagIndexed)) RequestFieldIndex(target, targetField, 0, true);
  // The source needs an index of its own only for the automatic one-to-many direction, where the
  // many records are looked up by this field.
  if (!(source & kFlagIndexed) && (source & kFlagAutoOneToMany)) RequestFieldIndex(descriptor, field, 0, true);
  // Comes after the request because RequestFieldIndex sets the indexed flag in this same record.
  MarkDescriptorChanged(descriptor);
}

// Takes the relation off the field but leaves its index alone. The related table and field are
// cleared before the targets are recomputed; in the reverse order, this relation would still count
// for its target.
void RemoveRelation(TbHandle descriptor, int16_t field) {
  SetFieldFlags(descriptor, field, uint16_t(FieldFlagsOf(descriptor, field) & ~(kFlagAutoOneToMany | kFlagAutoManyToOne)));
  SetFieldWord(descriptor, field, kFieldEntryRelatedTable, 0);
  SetFieldWord(descriptor, field, kFieldEntryRelatedField, 0);
  SetFieldWord(descriptor, field, kFieldEntryChoiceField, 0);
  SetFieldWord(descriptor, field, kFieldEntryPathLength, 0);
  RecomputeRelationTargets();
  MarkDescriptorChanged(descriptor);
}

void RecomputeRelationTargets() { RecomputeRelationMarks(); }

// Gives the length of a horizontal or vertical line that lies inside a rectangle. With r from 10
// to 50 across, a horizontal line from 0 to 30 at a height within r gives min(30, 50) - max(0, 10)
// = 20. The ends may come in either order, and merely touching an edge at one point gives 0.
int16_t SegmentOverlap(int16_t a1, int16_t a2, int16_t b1, int16_t b2, const TbRect& r) {
  if (a1 > a2) std::swap(a1, a2);
  if (b1 > b2) std::swap(b1, b2);
  // a runs along h, b along v: one of the two is a point.
  if (a2 < r.left || a1 > r.right || b2 < r.top || b1 > r.bottom) return 0;
  if (a1 == a2) return int16_t(std::min(b2, r.bottom) - std::max(b1, r.top));
  return int16_t(std::min(a2, r.right) - std::max(a1, r.left));
}

// A pair of boxes is linked once, but the counters rise with each call: two relations from a to b
// leave one link each way, with outgoing and incoming at 2.
void LinkTableBoxes(LayoutBox& a, LayoutBox& b) {
  if (std::find(a.links.begin(), a.links.end(), &b) == a.links.end()) a.links.push_back(&b);
  if (std::find(b.links.begin(), b.links.end(), &a) == b.links.end()) b.links.push_back(&a);
  ++a.outgoing;
  ++b.incoming;
}

bool LockStructureHead() {
  if (ProgramIsServer()) return true;
  // True from ReloadStructureProperties is the refusal here: the lock is released, the user is
  // told that the head is in use, and the caller must not change it.
  if (!ReloadStructureProperties()) return true;
  ReleasePseudoResourceLock(kStructureHeadType, 0);
  unsigned char text[256];
  GetIndexedString(text, kHeadInUseList, kHeadInUseItem);
  ShowAttentionAlert(text);
  return false;
}

// Closes an edit begun with a successful LockStructureHead. The head is marked changed before its
// lock is released, so that another user cannot take it before this change has gone out.
void UnlockStructureHead() {
  if (TbHandle head = StructureHead()) ChangedPseudoResource(head);
  SetStructureModified(true);
  if (!ProgramIsServer()) ReleasePseudoResourceLock(kStructureHeadType, 0);
}

// To be called after the bytes are changed, since it passes the record on and then tells the lists
// and the editors that show it. It may be called for a table or for a subtable.
void MarkDescriptorChanged(TbHandle descriptor) {
  NoteDescriptorChange();
  ChangedPseudoResource(descriptor);
  SetStructureModified(true);
  BumpStructureCounter();
  TellListsOfTable(descriptor);
}

void TellListsOfTable(TbHandle descriptor, bool tableLevel) {
  // Field 0 stands for the table as a whole and 1 for its fields. A subtable has table number 0,
  // which sends it through the table that holds it, where its own field takes the place of this
  // value.
  int16_t table = DescriptorTableNumber(descriptor), field = tableLevel ? 0 : 1;
  if (table == 0) {
    // A subtable's change is a change of its field in the table that holds it.
    TbHandle parent = FindParentTable(descriptor);
    if (!parent) return;
    for (int16_t f = 1; f <= DescriptorFieldCount(parent); ++f)
      if (DescriptorSubtable(parent, f) == descriptor) field = f;
    table = DescriptorTableNumber(parent);
  }
  if (table < 1) return;
  ObjectsLists().TableChanged(table, field, true);
  RefreshMethodEditorPanels();
}

// The flag belongs to the current structure's state, so the answer changes when another structure
// becomes current.
bool StructureModified() { return CurrentStructureState().modified; }
void SetStructureModified(bool modified) { CurrentStructureState().modified = modified; }
