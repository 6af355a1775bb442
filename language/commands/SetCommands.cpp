// The set and named-selection commands. On the server every set is a set of the data engine: the
// commands call it directly, and a positive code it answers is the runtime error raised. A set
// document's bit count comes from outside: it is bounded by the table's records and by what the
// file holds before any byte is read.
#include "language/commands/SetCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/ClientSearchAccess.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "toolbox/streams/FileManagerWrappers.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/index/CachePool.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

enum : int16_t {
  kCmdCreateSetFromSelection = 116,
  kCmdDeleteSet = 117,
  kCmdUseSet = 118,
  kCmdAddCurrentRecordToSet = 119,
  kCmdUniteSets = 120,
  kCmdIntersectSets = 121,
  kCmdSubtractSets = 122,
  kCmdCreateEmptySet = 140,
  kCmdSaveSetDocument = 184,
  kCmdLoadSetDocument = 185,
  kCmdCountSetRecords = 195,
  kCmdIsRecordInSet = 273,
  kCmdCopyNamedSelection = 331,
  kCmdUseNamedSelection = 332,
  kCmdClearNamedSelection = 333,
  kCmdCutNamedSelection = 334,
  kCmdRemoveCurrentRecordFromSet = 561,
  kCmdCopySet = 600,
  kCmdArrayToSelection = 640,
  kCmdArrayToSet = 641,
  kCmdSetToBooleanArray = 646,
  kCmdSelectionToRecordNumbers = 647,
  kCmdSetToUserSet = 656,
  kCmdUserSetToSet = 902,
};

enum : int16_t {
  kErrorSetMissing = 39,
  kMessageLoadSet = 31,
  kMessageSaveSet = 32,
  kMessageNamedSelectionCopy = 83,
  kMessageNamedSelectionUse = 84,
  kMessageArrayToSelection = 86,
  kMessageSelectionToArray = 87,
  kMessageNamedSelectionClear = 117,
  kFileExists = -48,
  kNoMemory = -108,
};

constexpr int kNameLimit = 80;
constexpr TbTypeCode kSetDocumentType = TbFourCC("SETT");
constexpr TbTypeCode kProgramCreator = TbFourCC("Q9+6");
// A Pascal string: the length byte 7, then the seven characters. Several commands use this set
// when their name parameter is absent.
const unsigned char kUserSetName[] = "\x07UserSet";

// A set or selection name parameter, cut to 80 characters; false when it is absent.
bool NameParameter(const CommandCall& call, int16_t n, unsigned char* name) {
  // The name is emptied first, so callers that ignore the answer still hold a valid empty string.
  // The buffer needs 256 bytes, because the text is fetched whole and cut to 80 characters
  // afterwards. A star counts as an absent name.
  name[0] = 0;
  if (n < 1 || n > call.paramCount || IsStarParameter(call, n) || !ParamValueAt(call, n)) return false;
  GetParamText(call, n, name);
  if (name[0] > kNameLimit) name[0] = kNameLimit;
  return true;
}

// A positive code of the engine is the language's runtime error.
bool Raised(CommandCall& call, int16_t code) {
  // A negative code raises nothing here but still answers true, so the caller stops in both cases.
  if (code > 0) RaiseCommandError(code, call);
  return code != 0;
}

// On a client the client database access keeps the sets: a local one in the client, the others
// on the server. Any error it answers is raised, a lost connection among them.
bool RaisedOnClient(CommandCall& call, int16_t code) { return RaiseClientError(call, code); }

// The table's state where the process keeps it: the client's, or the engine's on the server.
bool HasTableState(int16_t table) { return TableReachable(table); }

// On the server; on a client the client database access answers for the server.
bool Reachable(CommandCall& call) { return DatabaseReachable(call); }

// The position has to be set before the load, which fetches the record that stands there.
void LoadAtSetPosition(int16_t table, int32_t position) {
  if (!TableReachable(table)) return;
  SetSelectionPosition(table, position);
  LoadRecordAtPosition(table);
}

// The commands on one table and a name: 116, 140, 119 and 561.
void CmdSetOfTable(CommandCall& call) {
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0 || !Reachable(call) || !HasTableState(table)) return;
  unsigned char name[256];
  // n now stands at the parameter behind the table. An absent name is passed on as an empty
  // string; the UserSet default does not apply to these commands.
  NameParameter(call, n, name);
  if (RecordsOnClient()) {
    const std::string text = NameText(name);
    switch (call.command) {
      case kCmdCreateSetFromSelection:
        RaisedOnClient(call, Installed<ClientSearchServices>().createSetFromSelection(text, table));
        break;
      case kCmdCreateEmptySet:
        RaisedOnClient(call, Installed<ClientSearchServices>().createEmptySet(text, table));
        break;
      // Adding and removing share one service call, and the last argument tells them apart.
      default:
        RaisedOnClient(call, Installed<ClientSearchServices>().setMembership(
                                 text, table, call.command == kCmdAddCurrentRecordToSet));
    }
    return;
  }
  int16_t code = 0;
  switch (call.command) {
    // The HasTableState test above is what allows StateOf(table) to be used without a null test.
    // The current position goes along with the set, and CmdUseSet loads the record at the position
    // UseSet answers.
    case kCmdCreateSetFromSelection: code = CreateSetFromSelection(name, table, StateOf(table)->position); break;
    case kCmdCreateEmptySet: code = CreateEmptySet(name, table); break;
    case kCmdAddCurrentRecordToSet: code = SetRecordInSet(name, table, true); break;
    default: code = SetRecordInSet(name, table, false); break;
  }
  Raised(call, code);
}

void CmdDeleteSet(CommandCall& call) {
  unsigned char name[256];
  if (!NameParameter(call, 1, name)) CopyPString(kUserSetName, name, 256);
  if (RecordsOnClient())
    RaisedOnClient(call, Installed<ClientSearchServices>().deleteSet(NameText(name)));
  else if (ServerReachable(call)) Raised(call, ClearSet(name));
}

// Using a set changes the current selection of the table the set belongs to, so the table comes
// from the set and not from a parameter. The record is loaded when no error was raised and the
// table number is positive.
void CmdUseSet(CommandCall& call) {
  unsigned char name[256];
  if (!NameParameter(call, 1, name)) CopyPString(kUserSetName, name, 256);
  if (RecordsOnClient()) {
    int16_t error = 0;
    const int16_t table = Installed<ClientSearchServices>().useSet(NameText(name), &error);
    if (RaisedOnClient(call, error) || table <= 0) return;
    // On a client the position is read from the table's selection after the set is used; on the
    // server UseSet answers it directly.
    LoadAtSetPosition(table, SelectionPositionOf(table));
    return;
  }
  if (!ServerReachable(call)) return;
  int16_t table = 0;
  int32_t position = 0;
  if (Raised(call, UseSet(name, &table, &position)) || table <= 0) return;
  LoadAtSetPosition(table, position);
}

void CmdCombineSets(CommandCall& call) {
  unsigned char a[256], b[256], result[256];
  NameParameter(call, 1, a);
  NameParameter(call, 2, b);
  NameParameter(call, 3, result);
  if (!Reachable(call)) return;
  // A command that is neither the union nor the intersection falls to the difference, the one
  // operation for which the order of a and b matters.
  const int16_t op = call.command == kCmdUniteSets       ? kSetUnion
                     : call.command == kCmdIntersectSets ? kSetIntersection
                                                         : kSetDifference;
  if (RecordsOnClient())
    RaisedOnClient(call, Installed<ClientSearchServices>().combineSets(op, NameText(a), NameText(b), NameText(result)));
  else Raised(call, CombineSets(op, a, b, result));
}

void CmdIsRecordInSet(CommandCall& call) {
  unsigned char name[256];
  NameParameter(call, 1, name);
  // The result is set before anything can fail, so a return without an answer still leaves false.
  SetResultBoolean(call, false);
  if (RecordsOnClient()) {
    int16_t error = 0;
    // The command has no record parameter, so -1 is passed in place of a record number. The answer
    // has three states: 1 for a member, 0 for none and a negative number for an error.
    const int16_t in = Installed<ClientSearchServices>().isInSet(NameText(name), -1, &error);
    SetResultBoolean(call, in == 1);
    if (in < 0) RaiseCommandError(error, call);
    return;
  }
  if (!ServerReachable(call)) return;
  int16_t error = 0;
  const int16_t in = IsRecordInSet(name, -1, &error);
  SetResultBoolean(call, in == 1);
  Raised(call, error);
}

void CmdCountSetRecords(CommandCall& call) {
  unsigned char name[256];
  NameParameter(call, 1, name);
  if (RecordsOnClient()) {
    int16_t error = 0;
    const int32_t count = Installed<ClientSearchServices>().countSet(NameText(name), &error);
    // A negative count is the client's sign of an error; it becomes 0 in the result before the
    // error is raised.
    SetResultLong(call, count < 0 ? 0 : count);
    if (count < 0) RaiseCommandError(error, call);
    return;
  }
  if (!ServerReachable(call)) return;
  // The set is looked up first, so that a missing set raises error 39 and can be told from an
  // empty one, which gives 0 and no error.
  if (!FindNamedSet(name)) {
    SetResultLong(call, 0);
    RaiseCommandError(kErrorSetMissing, call);
    return;
  }
  SetResultLong(call, CountRecordsInSet(name));
}

void CmdCopySet(CommandCall& call) {
  unsigned char source[256], destination[256];
  NameParameter(call, 1, source);
  NameParameter(call, 2, destination);
  if (RecordsOnClient())
    RaisedOnClient(call, Installed<ClientSearchServices>().copySet(NameText(source), NameText(destination)));
  else if (ServerReachable(call)) Raised(call, CopySet(source, destination));
}

// The array variable of parameter n read shallowly; false when the parameter is no variable.
bool ArrayVariable(CommandCall& call, int16_t n, VariableRef& ref, LangValue& array) {
  // Parameters are numbered from 1 and params from 0, hence n - 1. Fields and plain values are
  // refused, because the callers need a variable reference, some of them to store an array back
  // through it.
  if (n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1)) ||
      ParamReference(call, int16_t(n - 1))->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return false;
  }
  MakeVariableRef(*ParamReference(call, int16_t(n - 1)), ref);
  // -1 addresses the whole variable, not one element, even if the reference named an element.
  ref.element = -1;
  GetReferencedVariable(ref, array);
  return true;
}

// The record numbers an array names: the true elements of a Boolean array (element n for record
// n), or the elements 1 to N of a real or long array; false (error 54) for another kind.
// Only numbers that hold a record are taken: a deleted or never used number would name no record.

// `bound` is the table's count of record numbers.
bool RecordNumbersOf(CommandCall& call, const LangValue& array, int16_t table, std::vector<int32_t>& records,
                     int32_t& bound) {
  // The index into live is the record number, and its value tells whether that number holds a
  // record.
  const std::vector<bool> live = LiveRecords(table);
  bound = int32_t(live.size());
  if (array.tag == kLangBooleanArray) {
    // A Boolean array keeps eight elements to the byte and counts from element 0, so three limits
    // apply: the table, the count plus 1 and the block. With 100 record numbers, a count of 49 and
    // 7 bytes held, n is the least of 100, 50 and 56, which is 50.
    const int32_t held = ElementsInBlock(array, 1);
    const int32_t n = std::min(std::min(bound, array.array.count + 1), held * 8);
    // A true element for a number without a record is skipped silently, unlike in the number
    // arrays below, where it ends the command.
    for (int32_t i = 0; i < n; ++i)
      if (GetBooleanElement(array, i) && live[size_t(i)]) records.push_back(i);
    return true;
  }
  if (array.tag != kLangRealArray && array.tag != kLangLongArray) {
    RaiseCommandError(kErrorWrongKind, call);
    return false;
  }
  const int32_t size = array.tag == kLangRealArray ? 8 : 4;
  const int32_t held = ElementsInBlock(array, size);
  // Element 0 of a number array names no record and is passed over, though it does take up room in
  // the block; that is why i stays below held.
  for (int32_t i = 1; i <= array.array.count && i < held; ++i) {
    const char* at = ArrayElementAddress(array, i);
    int32_t record;
    if (size == 8) {
      double d;
      std::memcpy(&d, at, 8);
      record = TruncateRealToLong(d);
    } else {
      std::memcpy(&record, at, 4);
    }
    // The range tests come first, since they protect the index into live. After a failure records
    // still holds the numbers taken so far, so the caller must not use them.
    if (record < 0 || record >= bound || !live[size_t(record)]) {
      ReportDatabaseError(kMessageArrayToSelection, -10503, table, record, false);
      return false;
    }
    records.push_back(record);
  }
  return true;
}

void CmdArrayToSelectionOrSet(CommandCall& call) {
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0 || !Reachable(call) || !HasTableState(table)) return;
  VariableRef ref;
  LangValue array;
  if (!ArrayVariable(call, n, ref, array)) return;
  unsigned char name[256];
  // Without a name the array goes to the table's current selection, or to UserSet when the command
  // makes a set.
  const bool named = NameParameter(call, int16_t(n + 1), name);
  std::vector<int32_t> records;
  int32_t bound = 0;
  if (!RecordNumbersOf(call, array, table, records, bound)) return;
  if (RecordsOnClient()) {
    if (call.command == kCmdArrayToSelection) {
      // FinishSelectionChange follows when no name was given and no error was raised: a named
      // selection leaves the current one as it is.
      if (!RaisedOnClient(call, Installed<ClientSearchServices>().selectionFromRecords(
                                    table, named ? NameText(name) : "", named ? 1 : 0, records)) &&
          !named)
        FinishSelectionChange(table);
      return;
    }
    // A set the client keeps stays in the client: the set is sent whole to where its name says.
    RaisedOnClient(call, StoreClientRecordSet(table, named ? NameText(name) : "UserSet", records, bound));
    return;
  }
  if (call.command == kCmdArrayToSelection) {
    // The engine is given a null name for the current selection, not an empty string.
    ArrayToSelection(table, named ? name : nullptr, named ? 1 : 0, int32_t(records.size()), records.data());
    if (!named) FinishSelectionChange(table);
    return;
  }
  if (!named) CopyPString(kUserSetName, name, 256);
  Raised(call, CreateSetFromArray(table, name, int32_t(records.size()), records.data()));
}

void CmdSetToBooleanArray(CommandCall& call) {
  VariableRef ref;
  LangValue array;
  if (!ArrayVariable(call, 1, ref, array)) return;
  unsigned char name[256];
  if (!NameParameter(call, 2, name)) CopyPString(kUserSetName, name, 256);
  if (!Reachable(call)) return;
  ClientSetBits fetched;
  const bool onClient = RecordsOnClient();
  TbHandle set = onClient ? nullptr : FindNamedSet(name);
  const bool found = onClient ? Installed<ClientSearchServices>().fetchSet(NameText(name), &fetched) : set != nullptr;
  // A missing set counts as 0 bits, so the variable still becomes a valid Boolean array before the
  // error is raised at the end.
  const int32_t bits = onClient ? fetched.bitCount : set ? SetBitCount(set) : 0;
  // A variable of another type is emptied and declared anew; one that is already a Boolean array
  // is redeclared with the new size.
  const bool remake = array.tag != kLangBooleanArray;
  if (remake) DisposeValue(array);
  // Element k stands for record k, counting from 0, so a set of 100 bits needs 99 as its highest
  // element. RecordNumbersOf reads Boolean arrays by the same rule.
  if (!DeclareArray(array, kLangBooleanArray, bits > 0 ? bits - 1 : 0, false, 0, remake)) return;
  if (found) {
    const uint8_t* source = onClient ? fetched.bits.data() : SetBits(set);
    // Bits are numbered from the lowest in each byte: record 10 is in byte 1, shifted right by 2.
    for (int32_t k = 0; k < bits; ++k) SetBooleanElement(array, k, (source[k / 8] >> (k % 8)) & 1);
  } else {
    SetBooleanElement(array, 0, false);
  }
  SetReferencedVariable(ref, array);
  // Raised after the variable is stored, so a method that goes on after the error finds an array
  // with a false element 0.
  if (!found) RaiseCommandError(kErrorSetMissing, call);
}

void CmdSelectionToRecordNumbers(CommandCall& call) {
  int16_t n = 1;
  // The 0 keeps a missing table from being an error at this point: a named selection is enough by
  // itself. The case with neither is caught below, once the name is known.
  int16_t table = TakeTableParameter(call, n, 0);
  VariableRef ref;
  LangValue array;
  if (!ArrayVariable(call, n, ref, array)) return;
  unsigned char name[256];
  const bool named = NameParameter(call, int16_t(n + 1), name);
  if (table == 0 && !named) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (!Reachable(call)) return;
  std::vector<int32_t> records;
  if (RecordsOnClient()) {
    // The server reads a named selection where it is kept, so that a cut one is not used up.
    if (int16_t e = Installed<ClientSearchServices>().selectionRecords(table > 0 ? table : 1,
                                                                       named ? NameText(name) : "", &records)) {
      ReportError(kMessageSelectionToArray, e);
      return;
    }
  } else if (named) {
    bool interprocess = false;
    NamedSelection* kept = FindNamedSelection(name, &interprocess);
    if (!kept) {
      ReportError(kMessageSelectionToArray, kErrorSetMissing);
      return;
    }
    // Read where it is kept: using it would use up a cut one.
    const int32_t bytes = kept->data ? CacheGetHandleSize(kept->data) : 0;
    if (kept->bitmap) {
      const auto* bits = reinterpret_cast<const uint8_t*>(*kept->data);
      // In this form bit k stands for record k. The loop stops at the end of the block or once
      // count records are found, whichever comes first.
      for (int32_t k = 0; k < bytes * 8 && int32_t(records.size()) < kept->count; ++k)
        if ((bits[k / 8] >> (k % 8)) & 1) records.push_back(k);
    } else if (!kept->paged) {
      // The other form is a list of 4-byte record numbers. The second test takes whole numbers
      // from the block: with 10 bytes held, p takes 0 and 1, even if count is larger.
      for (int32_t p = 0; p < kept->count && (p + 1) * 4 <= bytes; ++p) {
        int32_t record;
        std::memcpy(&record, *kept->data + p * 4, 4);
        records.push_back(record);
      }
    } else {
      ReportError(kMessageSelectionToArray, kNoMemory);
      return;
    }
  } else {
    TableSelectionState* s = StateOf(table);
    // A table without a state gives an empty array and no error.
    for (int32_t p = 0; s && p < s->selectionCount; ++p) records.push_back(SelectionGetRecord(p, table));
  }
  const bool remake = array.tag != kLangLongArray;
  if (remake) DisposeValue(array);
  if (!DeclareArray(array, kLangLongArray, int32_t(records.size()), false, 0, remake)) {
    ReportError(kMessageSelectionToArray, kNoMemory);
    return;
  }
  // Element 0 is set to -1 and the records start at element 1: records 5 and 9 give -1, 5, 9 with
  // a count of 2. RecordNumbersOf also starts at element 1, so the array can be turned back into a
  // selection.
  const int32_t first = -1;
  std::memcpy(ArrayElementAddress(array, 0), &first, 4);
  for (size_t i = 0; i < records.size(); ++i) std::memcpy(ArrayElementAddress(array, int32_t(i + 1)), &records[i], 4);
  SetReferencedVariable(ref, array);
}

void CmdNamedSelection(CommandCall& call) {
  unsigned char name[256];
  // Use and clear take a name alone, while copy and cut take a table and then a name, so the
  // parameters are read separately in the two halves.
  if (call.command == kCmdUseNamedSelection || call.command == kCmdClearNamedSelection) {
    NameParameter(call, 1, name);
    if (!Reachable(call)) return;
    if (RecordsOnClient()) {
      if (call.command == kCmdClearNamedSelection) {
        if (int16_t e = Installed<ClientSearchServices>().clearNamedSelection(NameText(name)))
          ReportError(kMessageNamedSelectionClear, e);
        return;
      }
      int16_t error = 0;
      const int16_t table = Installed<ClientSearchServices>().useNamedSelection(NameText(name), &error);
      if (table <= 0) {
        // A lost server is raised as a runtime error; other codes are shown as a report under the
        // command's own message.
        if (error == kNoServer) RaiseCommandError(error, call);
        else ReportError(kMessageNamedSelectionUse, error);
        return;
      }
      LoadAtSetPosition(table, SelectionPositionOf(table));
      return;
    }
    if (call.command == kCmdClearNamedSelection) {
      if (int16_t e = ClearNamedSelection(name)) ReportError(kMessageNamedSelectionClear, e);
      return;
    }
    bool interprocess = false;
    NamedSelection* kept = FindNamedSelection(name, &interprocess);
    // The position has to be read before UseNamedSelection, because using a cut selection uses it
    // up and the pointer may not be followed afterwards.
    const int32_t position = kept ? kept->position : 0;
    const int16_t table = UseNamedSelection(name);
    if (table <= 0) {
      ReportError(kMessageNamedSelectionUse, kErrorSetMissing);
      return;
    }
    LoadAtSetPosition(table, position);
    return;
  }
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n, kErrorNoTable);
  if (table == 0 || !Reachable(call) || !HasTableState(table)) return;
  NameParameter(call, n, name);
  if (RecordsOnClient()) {
    const int16_t e = call.command == kCmdCopyNamedSelection
                          ? Installed<ClientSearchServices>().copyNamedSelection(NameText(name), table)
                          : Installed<ClientSearchServices>().cutNamedSelection(NameText(name), table);
    if (e == kNoServer) RaiseCommandError(e, call);
    else if (e) ReportError(kMessageNamedSelectionCopy, e);
    return;
  }
  const int16_t e = call.command == kCmdCopyNamedSelection ? CopyNamedSelection(name, table)
                                                           : CutNamedSelection(name, table);
  if (e) ReportError(kMessageNamedSelectionCopy, e);
}

// The highlighted records of a list are a user interface's: the server has none to give or take.
void CmdUserSet(CommandCall& call) {
  if (call.command == kCmdUserSetToSet) SetOK(false);
}

// The bytes are widened to unsigned before the shifts, so a first byte of 0x80 or more is well
// defined. Such a value comes back negative, which the loading command treats as a count of 0. The
// bytes 00 00 01 02 give 258.
int32_t GetBig(const uint8_t* at) {
  return int32_t(uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]));
}

void CmdSaveSetDocument(CommandCall& call) {
  SetOK(false);
  unsigned char name[256], document[256];
  NameParameter(call, 1, name);
  GetParamText(call, 2, document);
  if (!Reachable(call)) return;
  // The set's saved record, bit count and bits, from the engine or through the client.
  ClientSetBits image;
  if (RecordsOnClient()) {
    // A set that cannot be found ends the command with OK cleared and before a document is chosen,
    // so no file is touched.
    if (!Installed<ClientSearchServices>().fetchSet(NameText(name), &image)) return;
  } else {
    TbHandle set = FindNamedSet(name);
    if (!set) return;
    image.saved = SetSavedRecord(set);
    image.bitCount = SetBitCount(set);
    // Never more than the set's block holds after its head.
    const int32_t held = CacheGetHandleSize(set) - kNamedSetHeadSize;
    image.bits.assign(SetBits(set), SetBits(set) + (held < 0 ? 0 : held));
  }
  // A document that does not exist yet is chosen too (answer: not found).
  DocumentRecord record;
  const int16_t chosen =
      ChooseDocumentToSave(document, document, document[0] == 0, kSetDocumentType, true, &record, false, nullptr);
  if ((chosen != 0 && chosen != kTbFnfErr) || !record.chosen) return;
  TbFileSpec spec = record.spec;
  TbOSErr error = TbCreateFileSpec(&spec, kProgramCreator, kSetDocumentType, 0);
  if (error == kFileExists) {
    // An existing document is deleted and created anew, so its old contents are gone even if a
    // later write fails.
    TbDeleteFile(&spec);
    error = TbCreateFileSpec(&spec, kProgramCreator, kSetDocumentType, 0);
  }
  int16_t ref = 0;
  if (error == 0) error = TbOpenDataFork(&spec, 3, &ref);
  if (error == 0) {
    const int32_t bits = image.bitCount;
    error = SetFilePosition(0, ref);
    // The document is the saved record, the bit count and the bits, with 4 bytes for each of the
    // two numbers. Each step runs when those before it succeeded, so the first error is the one
    // reported, and an opened fork is closed either way.
    if (error == 0) error = WriteFileLong(image.saved, ref, false);
    if (error == 0) error = WriteFileLong(bits, ref, false);
    // For 100 bits this is 100 / 8 + 2 = 14 bytes, or fewer when the set's block holds less. The
    // end of file is set from the bit count, 8 + 14 = 22, so the document has its full length in
    // both cases.
    const int32_t count = std::min(bits / 8 + 2, int32_t(image.bits.size()));
    if (error == 0) error = WriteFileBytesRetry(image.bits.data(), count, ref);
    if (error == 0) error = TbSetEOF(ref, 8 + bits / 8 + 2);
    CloseFileRef(ref);
  }
  if (error != 0) {
    ReportErrorWithText(kMessageSaveSet, error, document);
    return;
  }
  SetOK(true);
}

void CmdLoadSetDocument(CommandCall& call) {
  // OK starts as true here, unlike in the saving command, so each early return up to the opening
  // of the file has to clear it.
  SetOK(true);
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0 || !Reachable(call) || !HasTableState(table)) {
    SetOK(false);
    return;
  }
  unsigned char name[256], document[256];
  NameParameter(call, n, name);
  GetParamText(call, int16_t(n + 1), document);
  DocumentRecord record;
  if (ChooseDocumentToOpen(document, kSetDocumentType, true, &record, document, false) != 0 || !record.chosen) {
    SetOK(false);
    return;
  }
  int16_t ref = 0;
  if (TbOpenDataFork(&record.spec, 1, &ref) != 0) {
    SetOK(false);
    return;
  }
  int32_t length = 0;
  TbOSErr error = TbGetEOF(ref, &length);
  uint8_t head[8] = {0};
  int32_t count = 8;
  if (error == 0 && length < 8) error = -39;  // shorter than its header: end of file
  if (error == 0) error = TbSetFPos(ref, 1, 0);
  if (error == 0) error = TbFSRead(ref, &count, head);
  // The set covers the table's records; the file's count is believed only as far as the file goes.
  const std::vector<bool> live = LiveRecords(table);
  // This is the size of the set to build, taken from the table and not from the document.
  const int32_t records = RecordsOnClient() ? int32_t(live.size()) : BitmapBound(table);
  const int32_t fileBits = error == 0 ? GetBig(head + 4) : 0;
  // The bytes behind the 8-byte header, in bits. With 1000 records, a claimed count of 5000 and a
  // file of 108 bytes, held is 800 and bits becomes 800. Negative values count as 0.
  const int32_t held = (length - 8) * 8;
  const int32_t bits = std::max<int32_t>(0, std::min<int32_t>({records, fileBits < 0 ? 0 : fileBits, held < 0 ? 0 : held}));
  // Sized from the table, and bits is at most records, so the read below fits: 800 bits are 100
  // bytes in a buffer of 127. What the file does not cover stays 0.
  std::vector<uint8_t> bytes(size_t(records / 8 + 2), 0);
  if (error == 0 && bits > 0) {
    count = (bits + 7) / 8;
    error = TbFSRead(ref, &count, bytes.data());
  }
  TbCloseFile(ref);
  // The last byte read can carry bits beyond the accepted count. With 10 bits two bytes are read,
  // and the bits from 10 on are cleared here.
  for (int32_t k = bits; k < records; ++k) bytes[size_t(k / 8)] &= uint8_t(~(1u << (k % 8)));
  // A read error does not end the command: the bits are emptied, and a set without members is
  // still stored under the name.
  if (error != 0) {
    ReportErrorWithText(kMessageLoadSet, error, document);
    std::fill(bytes.begin(), bytes.end(), 0);
  }
  std::vector<int32_t> members;
  // Record numbers that no longer hold a record are dropped, since the table may have changed
  // after the document was saved.
  for (int32_t k = 0; error == 0 && k < records && size_t(k) < live.size(); ++k)
    if (((bytes[size_t(k / 8)] >> (k % 8)) & 1) && live[size_t(k)]) members.push_back(k);
  if (RecordsOnClient()) {
    ClientSetBits set;
    set.table = table;
    set.bitCount = records;
    // The bits sent to the client's keeper are built again from the members, so they leave out the
    // dropped records.
    set.bits.assign(size_t(records / 8 + 1), 0);
    for (int32_t k : members) set.bits[size_t(k / 8)] |= uint8_t(1u << (k % 8));
    RaisedOnClient(call, Installed<ClientSearchServices>().storeSet(NameText(name), set));
    return;
  }
  // The answer is ignored because a set of this name need not exist yet.
  ClearSet(name);
  Raised(call, CreateSetFromArray(table, name, int32_t(members.size()), members.data()));
}

}  // namespace

// Commands that share a routine are told apart inside it by call.command, so a number added to one
// of these lists needs its own case there, or it falls to that routine's default branch.
void RegisterSetCommands() {
  for (int16_t c : {kCmdCreateSetFromSelection, kCmdCreateEmptySet, kCmdAddCurrentRecordToSet,
                    kCmdRemoveCurrentRecordFromSet})
    RegisterCommandRoutine(c, CmdSetOfTable);
  RegisterCommandRoutine(kCmdDeleteSet, CmdDeleteSet);
  RegisterCommandRoutine(kCmdUseSet, CmdUseSet);
  for (int16_t c : {kCmdUniteSets, kCmdIntersectSets, kCmdSubtractSets}) RegisterCommandRoutine(c, CmdCombineSets);
  RegisterCommandRoutine(kCmdIsRecordInSet, CmdIsRecordInSet);
  RegisterCommandRoutine(kCmdCountSetRecords, CmdCountSetRecords);
  RegisterCommandRoutine(kCmdCopySet, CmdCopySet);
  RegisterCommandRoutine(kCmdArrayToSelection, CmdArrayToSelectionOrSet);
  RegisterCommandRoutine(kCmdArrayToSet, CmdArrayToSelectionOrSet);
  RegisterCommandRoutine(kCmdSetToBooleanArray, CmdSetToBooleanArray);
  RegisterCommandRoutine(kCmdSelectionToRecordNumbers, CmdSelectionToRecordNumbers);
  for (int16_t c : {kCmdCopyNamedSelection, kCmdCutNamedSelection, kCmdUseNamedSelection, kCmdClearNamedSelection})
    RegisterCommandRoutine(c, CmdNamedSelection);
  RegisterCommandRoutine(kCmdUserSetToSet, CmdUserSet);
  RegisterCommandRoutine(kCmdSetToUserSet, CmdUserSet);
  RegisterCommandRoutine(kCmdSaveSetDocument, CmdSaveSetDocument);
  RegisterCommandRoutine(kCmdLoadSetDocument, CmdLoadSetDocument);
}
