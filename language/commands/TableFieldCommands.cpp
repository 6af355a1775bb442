// The commands that describe the structure (tables, fields, their names, numbers, pointers and
// properties) and the state of a table in the running process, plus the per-process settings of
// relations and the database parameters. On the server the structure is the loaded descriptors
// and the record state the engine's table states.
#include "language/commands/TableFieldCommands.h"

#include <cstring>
#include <initializer_list>

#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/PointerValues.h"
#include "language/commands/RelationSettings.h"
#include "language/commands/SubrecordChains.h"
#include "language/commands/TitleSets.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/RecordAccessServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/Records.h"
#include "app/network/ClientServerProtocol.h"

namespace {

// The numbers are the keys under which RegisterTableFieldCommands ties each command to its
// routine. Several commands share one routine, which then tells them apart by call.command, so a
// number added here also needs its registration and, in a shared routine, its own branch.
enum : int16_t {
  kCmdCountSubrecords = 7,
  kCmdOldValue = 35,
  kCmdIsAfterSelection = 36,
  kCmdSelectionSize = 76,
  kCmdRecordCount = 83,
  kCmdIsLockedElsewhere = 147,
  kCmdIsBeforeSelection = 198,
  kCmdCurrentRecordNumber = 243,
  kCmdNextSequenceNumber = 244,
  kCmdSelectedRecordNumber = 246,
  kCmdTablePointerOrNumber = 252,
  kCmdFieldPointerOrNumber = 253,
  kCmdTableCount = 254,
  kCmdTableNumber = 255,
  kCmdTableName = 256,
  kCmdFieldName = 257,
  kCmdGetFieldProperties = 258,
  kCmdSetAutomaticRelations = 310,
  kCmdIsRecordModified = 314,
  kCmdIsReadOnlyTable = 362,
  kCmdProcessDefaultTablePointer = 363,
  kCmdSetDatabaseParameter = 642,
  kCmdGetDatabaseParameter = 643,
  kCmdIsNewRecord = 668,
  kCmdIsRecordLoaded = 669,
  kCmdGetFieldEntryProperties = 685,
  kCmdGetFieldListNumbers = 686,
  kCmdGetTableProperties = 687,
  kCmdDataSegmentProblem = 716,
  kCmdSetFieldRelation = 919,
};

enum : int16_t {
  kErrorRelationRefused = 16,
  kErrorNotTablePointer = 17,
  kErrorBadParameterValue = 48,
  kErrorOutOfRange = 53,
};

// Bits of a field entry's flags word, as Flags returns it. The enterable and modifiable bits are
// set when the action is allowed, while the entry properties command answers the opposite.
enum : uint16_t {
  kFlagInvisible = 0x0100,
  kFlagEnterable = 0x0400,
  kFlagModifiable = 0x0800,
  kFlagChoiceList = 0x1000,
  kFlagMandatory = 0x2000,
  kFlagSixth = 0x0040,
  kFlagFifth = 0x0020,
};
// Byte offsets inside one field entry of a table descriptor. The list numbers are three words in a
// row, at 52, 54 and 56.
constexpr int32_t kFieldEntryChoiceList = 46;
constexpr int32_t kFieldEntryListNumbers = 52;
constexpr int32_t kSubtableInvisibleByte = 50;
// This offset counts from the start of a table's entry in the structure properties, not from a
// field entry as the ones above do.
constexpr int32_t kPropertiesInvisibleByte = 12;
constexpr int16_t kLastRelationMode = 3;
// The last number a client answers when the server does not reply (the answer is one more).
constexpr int32_t kNoSequenceReply = -2147483647;

// The field number is not checked here; callers first pass it through PropertyField, which limits
// it to the descriptor's fields.
uint16_t Flags(TbHandle d, int16_t f) { return uint16_t(FieldWord(d, f, kFieldEntryFlags)); }

// Writes the name as a length byte followed by the characters, so the buffer needs at least 32
// bytes. Field numbers start at 1: field 3 is read two entry sizes after the descriptor head. A
// number outside the table's fields leaves an empty name.
void FieldName(TbHandle d, int16_t f, unsigned char* name) {
  name[0] = 0;
  if (f < 1 || f > DescriptorFieldCount(d)) return;
  const char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
  // The length byte is read as unsigned, so a value such as 200 is cut to 31 rather than taken as
  // negative and turned into a huge copy size.
  int n = uint8_t(entry[0]) > 31 ? 31 : uint8_t(entry[0]);
  name[0] = uint8_t(n);
  std::memcpy(name + 1, entry + 1, size_t(n));
}

// Meaningful only for a field of the subtable type, whose invisibility is kept in a byte of its
// own instead of the kFlagInvisible bit. The field number must already be in range.
bool SubtableInvisible(TbHandle d, int16_t f) {
  return (*d)[kTableDescriptorHeadSize + kFieldEntrySize * (f - 1) + kSubtableInvisibleByte] != 0;
}

// The entries are indexed by the table number itself, with no 1 subtracted, unlike the field
// entries of a descriptor.
bool TableInvisible(int16_t table) {
  TbHandle p = StructureProperties();
  int32_t at = kPropertiesTableEntries + kPropertiesTableEntrySize * table + kPropertiesInvisibleByte;
  // The size is compared before the byte is read, because the properties block may be absent or
  // end before this table's entry; such a table counts as visible.
  return p && TbGetHandleSize(p) > at && (*p)[at] != 0;
}

// A table number parameter (error 53 outside the tables) or a table-or-field pointer (error 17
// for another); false when an error was raised.
bool TableOf(CommandCall& call, int16_t n, int16_t* table, PointerRecord* pointer, bool* isPointer) {
  const LangValue* v = ParamValueAt(call, n);
  *isPointer = v && v->tag == kLangPointer;
  // A pointer to a field is accepted as well as one to a table: both carry the field kind, and
  // only the table number is taken from it. The caller also gets the pointer record and the
  // isPointer flag, since some commands answer differently for a pointer.
  if (*isPointer) {
    PointerRecordOf(*v, *pointer);
    if (pointer->kind != kPointerKindField) {
      RaiseCommandError(kErrorNotTablePointer, call);
      return false;
    }
    *table = pointer->field.table;
    return true;
  }
  *table = int16_t(GetParamLong(call, n));
  if (!IsValidTable(*table)) {
    RaiseCommandError(kErrorOutOfRange, call);
    return false;
  }
  return true;
}

// The structure is synchronised before counting, so that tables added or removed since the last
// look are reflected in the answer.
void CmdTableCount(CommandCall& call) {
  SyncStructureIfChanged();
  SetResultLong(call, TableCountOfStructure());
}

// Serves three commands. The name command answers a text and the number command a number,
// whichever form the parameter had. The pointer-or-number command converts to the other form: 3
// gives a pointer to table 3, and a pointer to table 3 gives 3.
void CmdTableByNumberOrPointer(CommandCall& call) {
  int16_t table = 0;
  PointerRecord pointer;
  bool isPointer = false;
  if (!TableOf(call, 1, &table, &pointer, &isPointer)) return;
  if (call.command == kCmdTableName) {
    unsigned char name[256];
    StructureTableName(table, name);
    SetResultText(call, name);
  } else if (call.command == kCmdTablePointerOrNumber && !isPointer) {
    // Zero for the field and the subfield makes the pointer designate the table itself.
    MakePointerValue(TablePointerRecord(table, 0, 0), *call.result);
  } else {
    SetResultLong(call, table);
  }
}

// The field of numbers (parameters 1 and 2, an optional subfield after): false after an error.
bool FieldByNumbers(CommandCall& call, int16_t* table, int16_t* field, int16_t* subfield) {
  *table = int16_t(GetParamLong(call, 1));
  *field = int16_t(GetParamLong(call, 2));
  *subfield = 0;
  TbHandle d = DescriptorOf(*table);
  // A null descriptor stands for a table that does not exist, and it must be tested first because
  // the field count is read from it.
  if (!d || *field < 1 || *field > DescriptorFieldCount(d)) {
    RaiseCommandError(kErrorOutOfRange, call);
    return false;
  }
  int32_t sub = 0;
  // Without a third parameter the subfield stays 0, which callers read as the field itself.
  if (!GetOptionalParamLong(call, 3, &sub)) return true;
  // A subfield number makes sense only below a subtable field. For another type s stays null and
  // the same out-of-range error is raised as for a bad subfield number.
  TbHandle s = FieldType(d, *field) == kFieldSubtable ? DescriptorSubtable(d, *field) : nullptr;
  if (!s || sub < 1 || sub > DescriptorFieldCount(s)) {
    RaiseCommandError(kErrorOutOfRange, call);
    return false;
  }
  *subfield = int16_t(sub);
  return true;
}

// The pointer form and the number form are handled apart. For a pointer, one command answers the
// field's number and the other its name; for numbers, the first builds a pointer instead and the
// second again answers the name.
void CmdFieldByNumberOrPointer(CommandCall& call) {
  const LangValue* v = ParamValueAt(call, 1);
  unsigned char name[256] = {0};
  if (v && v->tag == kLangPointer) {
    PointerRecord r;
    // Unlike TableOf, this raises no error for a pointer that does not lead to a field; the answer
    // is an empty text.
    if (!PointerRecordOf(*v, r) || r.kind != kPointerKindField) {
      SetResultText(call, name);
      return;
    }
    if (call.command == kCmdFieldPointerOrNumber) {
      SetResultLong(call, r.field.field);
      return;
    }
    TbHandle d = DescriptorOf(r.field.table);
    // A path below a subtable field leads to a subfield, whose name is in the subtable's own
    // descriptor. With no descriptor at all, the name stays empty as initialised.
    if (d && r.field.pathLength > 0 && FieldType(d, r.field.field) == kFieldSubtable)
      FieldName(DescriptorSubtable(d, r.field.field), r.field.path[0], name);
    else if (d)
      FieldName(d, r.field.field, name);
    SetResultText(call, name);
    return;
  }
  int16_t table, field, subfield;
  if (!FieldByNumbers(call, &table, &field, &subfield)) return;
  if (call.command == kCmdFieldPointerOrNumber) {
    MakePointerValue(TablePointerRecord(table, field, subfield), *call.result);
    return;
  }
  TbHandle d = DescriptorOf(table);
  // FieldByNumbers returns a non-zero subfield only after finding the subtable's descriptor, so it
  // needs no second check here.
  if (subfield) FieldName(DescriptorSubtable(d, field), subfield, name);
  else FieldName(d, field, name);
  SetResultText(call, name);
}

// The field of the property commands and the first output parameter; false when there is none.
bool PropertyField(CommandCall& call, TbHandle* d, int16_t* field, int16_t* first) {
  const LangValue* v = ParamValueAt(call, 1);
  int16_t table = 0;
  // A pointer fills one parameter, so the outputs start at parameter 2; a table number and a field
  // number fill two, so they start at 3. The callers count their outputs from this first one and
  // work the same for both forms.
  if (v && v->tag == kLangPointer) {
    PointerRecord r;
    if (!PointerRecordOf(*v, r) || r.kind != kPointerKindField) return false;
    table = r.field.table;
    *field = r.field.field;
    *first = 2;
  } else {
    table = int16_t(GetParamLong(call, 1));
    *field = int16_t(GetParamLong(call, 2));
    *first = 3;
  }
  *d = DescriptorOf(table);
  // No error is raised for a bad table or field, in contrast to FieldByNumbers. The property
  // commands just return and leave the method's variables as they were.
  return *d && *field >= 1 && *field <= DescriptorFieldCount(*d);
}

// Fills up to five variables: type, length, indexed, unique and invisible. Each is checked against
// the parameter count, so a method may stop early: with table and field numbers and five
// parameters, n is 3 and only type, length and indexed are written.
void CmdGetFieldProperties(CommandCall& call) {
  TbHandle d;
  int16_t field, n;
  if (!PropertyField(call, &d, &field, &n)) return;
  const uint8_t type = FieldType(d, field);
  const uint16_t flags = Flags(d, field);
  const bool subtable = type == kFieldSubtable;
  if (n <= call.paramCount) SetVariableParamLong(call, n, type);
  // Only an alpha field has a declared length; the variable is set to 0 for other types rather
  // than left alone.
  if (n + 1 <= call.paramCount)
    SetVariableParamLong(call, int16_t(n + 1), type == kFieldAlpha ? FieldWord(d, field, kFieldEntryAlphaLength) : 0);
  // The index bits are not consulted for a subtable, which answers false for both this and the
  // unique property.
  if (n + 2 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 2), !subtable && (flags & kFieldFlagIndexed));
  if (n + 3 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 3), !subtable && (flags & kFieldFlagUnique));
  if (n + 4 <= call.paramCount)
    SetVariableParamBoolean(call, int16_t(n + 4), subtable ? SubtableInvisible(d, field) : (flags & kFlagInvisible) != 0);
}

void CmdGetFieldEntryProperties(CommandCall& call) {
  TbHandle d;
  int16_t field, n;
  // A subtable field has no entry properties to report, so the command ends before writing to any
  // variable.
  if (!PropertyField(call, &d, &field, &n) || FieldType(d, field) == kFieldSubtable) return;
  const uint16_t flags = Flags(d, field);
  unsigned char name[256] = {0};
  const int16_t list = FieldWord(d, field, kFieldEntryChoiceList);
  // The list's name is looked up only when the flag is set and the number is positive. Otherwise
  // the empty name is still written, which clears what the variable held.
  if ((flags & kFlagChoiceList) && list > 0) Installed<CommandHostServices>().choiceListName(list, name);
  if (n <= call.paramCount) SetVariableParamText(call, n, name);
  if (n + 1 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 1), (flags & kFlagMandatory) != 0);
  // Both this answer and the next are the reverse of the stored bit. Flags of 0x2400 give
  // mandatory true, not enterable false and not modifiable true.
  if (n + 2 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 2), (flags & kFlagEnterable) == 0);
  if (n + 3 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 3), (flags & kFlagModifiable) == 0);
}

void CmdGetFieldListNumbers(CommandCall& call) {
  TbHandle d;
  int16_t field, n;
  if (!PropertyField(call, &d, &field, &n)) return;
  const uint8_t type = FieldType(d, field);
  // Pictures, subtables and blobs take no lists: their variables are set to 0 and false, so old
  // values in them do not survive the call.
  const bool none = type == kFieldPicture || type == kFieldSubtable || type == kFieldBlob;
  const uint16_t flags = Flags(d, field);
  for (int16_t i = 0; i < 3; ++i)
    if (n + i <= call.paramCount)
      SetVariableParamLong(call, int16_t(n + i), none ? 0 : FieldWord(d, field, kFieldEntryListNumbers + 2 * i));
  if (n + 3 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 3), !none && (flags & kFlagSixth));
  if (n + 4 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 4), !none && (flags & kFlagFifth));
}

void CmdGetTableProperties(CommandCall& call) {
  int16_t table = 0;
  PointerRecord pointer;
  bool isPointer = false;
  if (!TableOf(call, 1, &table, &pointer, &isPointer)) return;
  TbHandle d = DescriptorOf(table);
  // A table number taken from a pointer has not gone through IsValidTable, so the descriptor can
  // still be null here.
  if (!d) return;
  if (call.paramCount >= 2) SetVariableParamBoolean(call, 2, TableInvisible(table));
  // Trigger flags 1 to 4 go to parameters 3 to 6, after the invisible property in parameter 2.
  for (int16_t e = 1; e <= 4; ++e)
    if (e + 2 <= call.paramCount) SetVariableParamBoolean(call, int16_t(e + 2), DescriptorTriggerFlag(d, e) != 0);
}

void CmdCountSubrecords(CommandCall& call) {
  // The reference functions count parameters from 0, while ParamValueAt and GetParamLong count
  // from 1; index 0 here is the method's first parameter.
  if (!ParamIsReference(call, 0) || ParamReference(call, 0)->kind != kReferenceField) return;
  if (!DatabaseReachable(call)) return;
  SubrecordField f;
  int16_t subfield = 0;
  // The reference must lead to the subtable field itself. One that resolves to a subfield inside
  // it is refused with the same error as a field that is no subtable.
  if (!ResolveSubtableField(*ParamReference(call, 0), DefaultTableOf(call), &f, &subfield) || subfield != 0) {
    RaiseCommandError(kErrorNotSubtable, call);
    return;
  }
  SetResultLong(call, CountSubrecords(f));
}

// Answers the field's value as stored in the data file for the current record, not the value now
// held in memory, by reading the raw field and converting it to a language value.
void CmdOldValue(CommandCall& call) {
  if (!DatabaseReachable(call)) return;
  const ValueReference& r = *ParamReference(call, 0);
  FieldAccess access;
  if (!Installed<RecordAccessServices>().resolveField(r, DefaultTableOf(call), nullptr, &access)) return;
  const int32_t record = CurrentRecordOf(access.table);
  LangValue raw;
  // The conditions run left to right, so the file is read only for a plain field and a record
  // number of 0 or more. When nothing is read, the conversion below receives null in place of a
  // raw value.
  bool found = r.field.pathLength == 0 && record >= 0 && ReadStoredField(access.table, record, access.field, raw);
  LangValue& result = *call.result;
  // The result's former content is released before its tag is overwritten; afterwards the tag
  // would no longer tell what there was to release.
  DisposeValue(result);
  // An alpha result is prepared as an empty fixed string with the field's declared length as
  // capacity, before the conversion that is told to expect this form.
  if (access.type == kFieldAlpha) {
    result.tag = kLangFixedString;
    result.fixed.capacity = access.declaredLength;
    result.fixed.string[0] = 0;
  }
  switch (access.type) {
    case kFieldAlpha:
    case kFieldText:
    case kFieldReal:
    case kFieldDate:
    case kFieldBoolean:
    case kFieldInteger:
    case kFieldLong:
    case kFieldTime:
      FieldValueFromRaw(access.type, found ? &raw : nullptr, result, access.type == kFieldAlpha);
      break;
    // Types without a case above, such as pictures and blobs, answer an undefined value. The
    // branch breaks instead of returning so that raw is still released below.
    default: result.tag = kLangUndefined; break;
  }
  DisposeValue(raw);
}

// One routine for eleven commands, which share the steps of finding the table and checking that
// its data can be reached. The new-record and record-loaded commands are quiet: they pass 0 as the
// error for a missing default table.
void CmdRecordState(CommandCall& call) {
  const bool quiet = call.command == kCmdIsNewRecord || call.command == kCmdIsRecordLoaded;
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n, quiet ? 0 : kErrorNoDefaultTable);
  if (call.command == kCmdIsReadOnlyTable && table < 0) RaiseCommandError(kErrorNoDefaultTable, call);
  // Set before the early return below, so the quiet commands answer false even when there is no
  // table or it cannot be reached.
  if (quiet) SetResultBoolean(call, false);
  if (table <= 0 || !DatabaseReachable(call) || !TableReachable(table)) return;
  // Positions count from 0 and a position equal to the size lies past the last record.
  // BeforeSelectionPosition is a special marker, hence its separate test in the cases below.
  const int32_t p = SelectionPositionOf(table), size = SelectionSizeOf(table);
  switch (call.command) {
    case kCmdIsAfterSelection: SetResultBoolean(call, p >= size && p != BeforeSelectionPosition); return;
    // An empty selection counts as before its start whatever the position is. With size 0 and
    // position 0 the after-selection command answers true as well.
    case kCmdIsBeforeSelection: SetResultBoolean(call, p == BeforeSelectionPosition || size == 0); return;
    case kCmdSelectionSize: SetResultLong(call, size); return;
    case kCmdCurrentRecordNumber: SetResultLong(call, CurrentRecordOf(table)); return;
    case kCmdSelectedRecordNumber:
      // The answer counts from 1, with 0 for before the selection or an empty one. For a selection
      // of 5, position 0 gives 1, position 4 gives 5, and position 5 or beyond gives 6.
      SetResultLong(call, p == BeforeSelectionPosition || size == 0 ? 0 : p >= size ? size + 1 : p + 1);
      return;
    case kCmdIsNewRecord: SetResultBoolean(call, CurrentRecordOf(table) == kNewRecord); return;
    case kCmdIsRecordLoaded: SetResultBoolean(call, HasCurrentRecord(table)); return;
    case kCmdIsLockedElsewhere: SetResultBoolean(call, CurrentRecordLockedElsewhere(table)); return;
    case kCmdIsRecordModified: SetResultBoolean(call, CurrentRecordModified(table)); return;
    case kCmdIsReadOnlyTable: SetResultBoolean(call, CommandState().Table(table).readOnly != 0); return;
    case kCmdRecordCount: SetResultLong(call, RecordCountOf(table)); return;
    default: return;
  }
}

// The reply of a request to the server in a new handle, null when it failed or brought no data.
TbHandle AskServer(int16_t request, const void* data, int32_t size) {
  TbHandle reply = nullptr;
  // A handle returned from here belongs to the caller, who must dispose of it, and its data
  // pointer is not null. A handle that came with a failed or empty reply is disposed of here, so
  // callers only need to test for null.
  if (Installed<ClientRecordServices>().request(request, data, size, &reply) == 0 && reply && *reply) return reply;
  if (reply) TbDisposeHandle(reply);
  return nullptr;
}

// The number the table's next record takes from the data file's counter, taken once per record; a
// client asks the server for the last number taken.
void CmdNextSequenceNumber(CommandCall& call) {
  int16_t n = 1;
  int16_t table = TakeTableParameter(call, n);
  if (table <= 0 || !DatabaseReachable(call)) return;
  if (!RecordsOnClient()) {
    // The local counter is used when the records are not on a client. A negative number means none
    // was taken, and then no result is set.
    if (const int32_t number = TakeSequenceNumber(table); number >= 0) SetResultLong(call, number);
    return;
  }
  SetResultLong(call, AskNextSequenceNumber(table));
}

void CmdProcessDefaultTablePointer(CommandCall& call) {
  int16_t table = DefaultTableOf(call);
  static const unsigned char kEmpty[] = {0};
  // Without a default table the answer is still a pointer value, but one of the variable kind
  // instead of a table pointer.
  MakePointerValue(table > 0 ? TablePointerRecord(table, 0, 0) : VariablePointerRecord(kScopeProcess, kEmpty, -1),
                   *call.result);
}

// The leading table parameter is optional and shifts the others. With a table, the selector is
// parameter 2 and a new value parameter 3; without one they are 1 and 2.
void CmdDatabaseParameter(CommandCall& call) {
  int16_t n = 1;
  int16_t table = IsTableParameter(call, 1) ? ParamReference(call, 0)->field.table : 0;
  if (table) ++n;
  else table = DefaultTableOf(call) > 0 ? DefaultTableOf(call) : 1;
  const bool set = call.command == kCmdSetDatabaseParameter;
  int32_t selector = GetParamLong(call, n);
  int32_t value = set ? GetParamLong(call, int16_t(n + 1)) : 0;
  // The value serves both ways: it carries the new setting in when set is true and brings the
  // current one back otherwise. A non-zero answer from the host becomes error 48, and no result is
  // set.
  if (Installed<CommandHostServices>().doDatabaseParameter(table, selector, set, &value) != 0) {
    RaiseCommandError(kErrorBadParameterValue, call);
    return;
  }
  if (!set) SetResultLong(call, value);
}

void CmdSetAutomaticRelations(CommandCall& call) {
  SetOK(true);
  const LangValue* first = ParamValueAt(call, 1);
  const LangValue* second = ParamValueAt(call, 2);
  const bool manyToOne = first && first->boolean, oneToMany = second && second->boolean;
  // An absent parameter is passed as a null pointer, which keeps it distinct from one given as
  // false.
  SetAutomaticRelationSwitches(first ? &manyToOne : nullptr, second ? &oneToMany : nullptr);
}

// A field starts a relation only when its entry names both a related table and a related field.
bool StartsRelation(TbHandle d, int16_t f) {
  return FieldWord(d, f, kFieldEntryRelatedTable) != 0 && FieldWord(d, f, kFieldEntryRelatedField) != 0;
}

void CmdSetFieldRelation(CommandCall& call) {
  // OK is false from the start, so that each early return below reports failure; it turns true
  // only after the settings have been applied.
  SetOK(false);
  const int32_t manyToOne = GetParamLong(call, 2), oneToMany = GetParamLong(call, 3);
  if (manyToOne < 0 || manyToOne > kLastRelationMode || oneToMany < 0 || oneToMany > kLastRelationMode) {
    RaiseCommandError(kErrorBadParameterValue, call);
    return;
  }
  // Two zero modes ask for no change, so the command ends here without an error and with OK false.
  if (manyToOne == 0 && oneToMany == 0) return;
  const ValueReference& r = *ParamReference(call, 0);
  // A reference that carries no table number falls back on the process's default table.
  int16_t table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoSuchTable, call);
    return;
  }
  CommandProcessState& state = CommandState();
  // Mode 0 leaves a direction as it is; 1, 2 and 3 make it as in the structure, manual or
  // automatic (the settings 0, 1 and 2 that the relation settings read back plus one).
  auto apply = [&](int16_t f) {
    // The key holds the table in the upper 16 bits and the field in the lower 16: table 2, field 5
    // gives 0x00020005. Code that looks a setting up must build the key the same way.
    RelationSetting& s = state.relationSettings[int32_t(table) << 16 | f];
    // The test for 0 also protects the subtraction, which would otherwise store 255 in the byte.
    // Mode 3 is stored as 2.
    if (manyToOne != 0) s.manyToOne = uint8_t(manyToOne - 1);
    if (oneToMany != 0) s.oneToMany = uint8_t(oneToMany - 1);
  };
  // A reference to one field is strict: a subfield, or a field that starts no relation, raises
  // error 16 and changes nothing.
  if (r.field.field != 0) {
    if (r.field.pathLength != 0 || !StartsRelation(d, r.field.field)) {
      RaiseCommandError(kErrorRelationRefused, call);
      return;
    }
    apply(r.field.field);
  } else {
    // A reference to a whole table applies the modes to each field that starts a relation and
    // skips the rest. A table without relations is no error.
    for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
      if (StartsRelation(d, f)) apply(f);
  }
  SetOK(true);
}

void CmdDataSegmentProblem(CommandCall& call) {
  if (!DatabaseReachable(call)) return;
  if (!RecordsOnClient()) return SetResultBoolean(call, AnySegmentFlagged());
  // A client that gets no usable reply answers false, the same as when the server reports no
  // problem.
  bool problem = false;
  if (TbHandle reply = AskServer(kRequestDataSegmentProblem, nullptr, 0)) {
    // The first byte of the reply is the answer. It is read before the handle is disposed of,
    // since the data goes with it.
    problem = (*reply)[0] != 0;
    TbDisposeHandle(reply);
  }
  SetResultBoolean(call, problem);
}

}  // namespace

// Sends the table number to the server and adds 1 to the last number taken, so a reply of 41 gives
// 42. With no reply, or one shorter than four bytes, the preset value stays and the answer is
// -2147483646.
int32_t AskNextSequenceNumber(int16_t table) {
  int32_t last = kNoSequenceReply;
  if (TbHandle reply = AskServer(kRequestSequenceNumber, &table, int32_t(sizeof table))) {
    if (TbGetHandleSize(reply) >= int32_t(sizeof last)) std::memcpy(&last, *reply, sizeof last);
    TbDisposeHandle(reply);
  }
  return last + 1;
}

// Must run before a method can reach these commands. A routine that switches on call.command has
// to be registered for exactly the numbers it handles: CmdRecordState, for one, sets no result for
// a number without a case.
void RegisterTableFieldCommands() {
  RegisterCommandRoutine(kCmdTableCount, CmdTableCount);
  for (int16_t c : {kCmdTablePointerOrNumber, kCmdTableNumber, kCmdTableName})
    RegisterCommandRoutine(c, CmdTableByNumberOrPointer);
  RegisterCommandRoutine(kCmdFieldPointerOrNumber, CmdFieldByNumberOrPointer);
  RegisterCommandRoutine(kCmdFieldName, CmdFieldByNumberOrPointer);
  RegisterCommandRoutine(kCmdGetFieldProperties, CmdGetFieldProperties);
  RegisterCommandRoutine(kCmdGetFieldEntryProperties, CmdGetFieldEntryProperties);
  RegisterCommandRoutine(kCmdGetFieldListNumbers, CmdGetFieldListNumbers);
  RegisterCommandRoutine(kCmdGetTableProperties, CmdGetTableProperties);
  RegisterCommandRoutine(kCmdCountSubrecords, CmdCountSubrecords);
  RegisterCommandRoutine(kCmdOldValue, CmdOldValue);
  for (int16_t c : {kCmdIsAfterSelection, kCmdIsBeforeSelection, kCmdSelectionSize, kCmdRecordCount,
                    kCmdCurrentRecordNumber, kCmdSelectedRecordNumber, kCmdIsNewRecord, kCmdIsRecordLoaded,
                    kCmdIsLockedElsewhere, kCmdIsRecordModified, kCmdIsReadOnlyTable})
    RegisterCommandRoutine(c, CmdRecordState);
  RegisterCommandRoutine(kCmdNextSequenceNumber, CmdNextSequenceNumber);
  RegisterCommandRoutine(kCmdProcessDefaultTablePointer, CmdProcessDefaultTablePointer);
  RegisterCommandRoutine(kCmdSetDatabaseParameter, CmdDatabaseParameter);
  RegisterCommandRoutine(kCmdGetDatabaseParameter, CmdDatabaseParameter);
  RegisterCommandRoutine(kCmdSetAutomaticRelations, CmdSetAutomaticRelations);
  RegisterCommandRoutine(kCmdSetFieldRelation, CmdSetFieldRelation);
  RegisterCommandRoutine(kCmdDataSegmentProblem, CmdDataSegmentProblem);
  // The title set commands have their own registration routine, which is run from here along with
  // this group.
  RegisterTitleSetCommands();
}
