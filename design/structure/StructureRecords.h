// StructureRecords: the structure's own records as the structure editor changes them: the structure
// head ('PRQ9' 0: the table count, the options word, the window's display bytes and one 14-byte entry
// per table from 64 + 14 n), the table names ('WNQ9' 0, 32 bytes a table) and the 'FIQ9' descriptor of
// each table and subtable (TableDescriptors.h of the language core lays out its head and 66-byte field
// entries). A relation lives in the entry of its source field. The operations below add tables, fields
// and relations to the current pseudo-resource file, and send the server what it learns of only by
// request (index changes); everything else travels with the changed resources.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kStructureHeadType = TbFourCC("PRQ9");
constexpr TbTypeCode kStructureNamesType = TbFourCC("WNQ9");
constexpr TbTypeCode kStructureDescriptorType = TbFourCC("FIQ9");
constexpr TbTypeCode kStructureFormListType = TbFourCC("TFQ9");

constexpr int32_t kStructureHeadBytes = 78;
constexpr int32_t kTableEntryBase = 64;  // entry n at 64 + 14 n
constexpr int32_t kTableEntryBytes = 14;
constexpr int32_t kTableNameSlot = 32;
constexpr int32_t kEmptyFormListBytes = 6;
constexpr int16_t kMostTables = 255;
constexpr int16_t kMostFieldsBeforeAdding = 100;
constexpr int16_t kTallestGrowingBox = 20;  // a box grows with its fields up to this many
constexpr int16_t kNewTableBoxHeight = 55;
constexpr int16_t kNewTableNameMargin = 35;  // right of a new table's name

// Offsets in the structure head.
enum : int32_t {
  kHeadTableCount = 0,
  kHeadOptions = 2,
  kHeadVersion = 4,
  kHeadWindowRect = 12,
  kHeadTypeIcons = 75,
  kHeadColourFills = 76,
  kHeadBackgroundPicture = 77,
};
constexpr uint16_t kOptionDeletionControl = 64;
constexpr uint16_t kNewStructureOptions = 6414;

// Offsets in a table's entry of the head.
enum : int32_t {
  kEntryDescriptorId = 0,
  kEntryLoadGroup = 2,
  kEntrySaveGroup = 4,
  kEntryAddGroup = 6,
  kEntryDeleteGroup = 8,
  kEntryOwnerGroup = 10,
  kEntryInvisible = 12,
  kEntryDeletionNotSecured = 13,
};

// Offsets in a descriptor's head beyond those the language core names.
enum : int32_t {
  kDescriptorBox = 14,  // top, left, bottom, right
  kDescriptorColour = 28,
};

// Offsets in a field's entry beyond those the language core names.
enum : int32_t {
  kFieldEntryColour = 38,
  kFieldEntryChoiceList = 46,
  kFieldEntryPictureOptions = 52,
  kFieldEntryOptions = 60,
  kFieldEntryChoiceField = 62,
  kFieldEntryRelationColour = 64,
};

// FieldFlags, the word at 48 of a field that is not a subtable.
enum : uint16_t {
  kFlagAutoAssign = 1 << 0,
  kFlagRejectDelete = 1 << 1,
  kFlagDeletionControl = 1 << 2,
  kFlagWindowMark = 1 << 3,
  kFlagRelationTarget = 1 << 4,
  kFlagAutoOneToMany = 1 << 5,
  kFlagAutoManyToOne = 1 << 6,
  kFlagInvisible = 1 << 8,
  kFlagIndexPending = 1 << 9,
  kFlagEnterable = 1 << 10,
  kFlagModifiable = 1 << 11,
  kFlagChoiceListOnly = 1 << 12,
  kFlagMandatory = 1 << 13,
  kFlagUnique = 1 << 14,
  kFlagIndexed = 1 << 15,
};
constexpr uint16_t kNewFieldFlags = kFlagAutoOneToMany | kFlagAutoManyToOne | kFlagEnterable | kFlagModifiable;
// FieldOptions, the word at 60.
enum : uint16_t {
  kOptionTrigger = 1 << 13,
  kOptionAutoCreate = 1 << 14,
  kOptionAutoWild = 1 << 15,
};

enum : int16_t {
  kStructureBadTable = 4001,
  kStructureBadSubtableField = 4002,
  kStructureNoRoom = 4003,
};

// Whether a field of the type may start a relation, and whether it may be indexed.
bool IsRelationSourceType(uint8_t type);
bool IsIndexKeepingType(uint8_t type);

// The head, its table count and a table's entry words (0 outside the list).
TbHandle StructureHead();
int16_t StructureTableTotal();
int16_t TableEntryWord(int16_t table, int32_t at);
uint8_t TableEntryByte(int16_t table, int32_t at);
void SetTableEntryWord(int16_t table, int32_t at, int16_t value);
void SetTableEntryByte(int16_t table, int32_t at, uint8_t value);
uint8_t StructureHeadByte(int32_t at);
// Table t's name from the table names (length-prefixed, at most 31 characters; empty outside them).
void TableNameOf(int16_t table, unsigned char* name);

// A descriptor's box (top, left, bottom, right in structure coordinates) and head words.
TbRect DescriptorBox(TbHandle descriptor);
void SetDescriptorBox(TbHandle descriptor, const TbRect& box);
uint16_t FieldFlagsOf(TbHandle descriptor, int16_t field);
void SetFieldFlags(TbHandle descriptor, int16_t field, uint16_t flags);

// The call-back's operations on the current pseudo-resource file, which the file reference names (0:
// the current one), restored afterwards: 0, 4001 to 4003, or the resource or memory error.
int16_t AddTableResources(int16_t file, const unsigned char* name, bool subtable, bool visible, int16_t left,
                          int16_t top, int16_t* out);
int16_t AddFieldToTable(int16_t file, int16_t table, int16_t subtableField, const unsigned char* name, uint8_t type,
                        int16_t alphaLength, uint16_t flags, int16_t* outField);
// A field entry appended to the descriptor with the defaults of a new field (a subtable field's
// subtable is the caller's), the record layout and the box made again; its number, 0 without memory.
int16_t AppendFieldEntry(TbHandle descriptor, const unsigned char* name, uint8_t type, int16_t alphaLength,
                         uint16_t flags);
int16_t SetFieldRelation(int16_t file, int16_t table, int16_t field, int16_t relatedTable, int16_t relatedField);
bool InitEmptyStructure(int16_t file);

// The requests of index changes (the client only): 48 builds, 115 tells the server which field's
// index changes, 47 drops. A negative field f stands for field -10 - f.
void RequestFieldIndex(TbHandle descriptor, int16_t field, int16_t ratio, bool synchronous);
void NotifyFieldIndexChange(TbHandle descriptor, int16_t field);
void RequestDeleteIndex(int16_t index);
// An index added to (with its options) or removed from a field, as the editor and the field menu ask.
void ChangeFieldIndex(TbHandle descriptor, int16_t field, bool add, int16_t ratio, bool synchronous);

// The descriptor that holds a field's related field, and that field's number in it: a subtable field
// answers its subtable; texts, pictures and BLOBs none.
bool FollowRelation(TbHandle descriptor, int16_t field, int16_t* pathField, TbHandle* related);

// The relation of a source field whose related table and field are set, made whole (its target
// marked, both ends indexed as needed, both descriptors marked changed); or removed.
void CommitRelation(TbHandle descriptor, int16_t field);
void RemoveRelation(TbHandle descriptor, int16_t field);
// Every field's relation-target mark made again from the relations.
void RecomputeRelationTargets();

// The relation-layout service of the call-back: the overlap of a segment with a rectangle, and the
// links between the boxes of the tables it lays out.
int16_t SegmentOverlap(int16_t a1, int16_t a2, int16_t b1, int16_t b2, const TbRect& rect);
struct LayoutBox {
  std::vector<LayoutBox*> links;
  int16_t outgoing = 0;
  int16_t incoming = 0;
};
void LinkTableBoxes(LayoutBox& a, LayoutBox& b);

// The structure head's edit lock, for a change of the head or the table names: false (after the alert of
// list 302) when another user holds it. The unlock marks the head changed and gives the lock back.
bool LockStructureHead();
void UnlockStructureHead();

// A descriptor changed in place: marked changed (sent to the server), the structure marked modified.
// The design windows' shared lists told of a table whose fields (or, table-level, whose name) changed.
void TellListsOfTable(TbHandle descriptor, bool tableLevel = false);
void MarkDescriptorChanged(TbHandle descriptor);
bool StructureModified();
void SetStructureModified(bool modified);
