// The variable, array and pointer commands. Methods run interpreted here, so the compiled-mode
// roads (compact names, compiled arrays) never apply. Every element and slot number is checked
// against what the array or the call's parameter block holds before it is used.
#include "language/commands/VariableCommands.h"

#include <cstring>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/PointerValues.h"
#include "language/core/ArrayElements.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VQ9Variables.h"
#include "language/core/ValueCopies.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFloat.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ServerCallServices.h"
#include "app/network/ClientServerProtocol.h"
#include "language/core/ClientRecordServices.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

enum : int16_t {
  kCmdClearVariable = 89,
  kCmdCopyArray = 226,
  kCmdSortArrays = 229,
  kCmdFindInArray = 230,
  kCmdCountParameters = 259,
  kCmdArraySize = 274,
  kCmdDeclareLong = 282,
  kCmdDeclareLongInteger = 283,
  kCmdDeclareText = 284,
  kCmdDeclareReal = 285,
  kCmdDeclarePicture = 286,
  kCmdDeclareString = 293,
  kCmdValueType = 295,
  kCmdDeclarePointer = 301,
  kCmdPointerFromName = 304,
  kCmdDeclareBoolean = 305,
  kCmdDeclareTime = 306,
  kCmdDeclareDate = 307,
  kCmdSelfPointer = 308,
  kCmdIsNilPointer = 315,
  kCmdDeclareInteger = 352,
  kCmdDeclareLong8 = 354,
  kCmdAssignProcessVariables = 370,
  kCmdReadProcessVariables = 371,
  kCmdResolvePointer = 394,
  kCmdSetProcessVariables = 635,
  kCmdDeclareBlob = 604,
  kCmdCountInArray = 907,
  kCmdAppendToArray = 911,
};

enum : int16_t {
  kErrorMalformedElement = 77,
  kMessageArrayFailure = 68,
  kMessageAssignProcessVariables = 29,
  kMessageReadProcessVariables = 30,
};

constexpr uint8_t kTypePictureReported = 3;
constexpr uint8_t kOperatorGreater = 5;
constexpr uint8_t kInterprocessMarker = 0xD7;
constexpr int16_t kPrefixList = 104;
constexpr int16_t kLocalPrefixItem = 12;
constexpr int16_t kInterprocessPrefixItem = 39;
constexpr int kLocalNameLimit = 80;

bool IsPlainArray(uint8_t tag) { return tag >= kLang2DArray && tag <= kLangBooleanArray; }

uint8_t ElementTypeOf(uint8_t arrayTag) {
  switch (arrayTag) {
    case kLangRealArray: return kLangReal;
    case kLangIntegerArray: return kLangInteger;
    case kLangLongArray: return kLangLong;
    case kLangDateArray: return kLangDate;
    case kLangTextArray: return kLangText;
    case kLangPointerArray: return kLangPointer;
    case kLangStringArray: return kLangFixedString;
    case kLangBooleanArray: return kLangBoolean;
    case kLangPictureArray: return kTypePictureReported;
    default: return arrayTag;
  }
}

uint8_t DeclaredTag(int16_t command) {
  switch (command) {
    case kCmdDeclareText: return kLangText;
    case kCmdDeclareReal: return kLangReal;
    case kCmdDeclarePicture: return kLangPicture;
    case kCmdDeclareString: return kLangFixedString;
    case kCmdDeclarePointer: return kLangPointer;
    case kCmdDeclareBoolean: return kLangBoolean;
    case kCmdDeclareTime: return kLangTime;
    case kCmdDeclareDate: return kLangDate;
    case kCmdDeclareLong8: return kLangLong8;
    case kCmdDeclareBlob: return kLangBlob;
    default: return kLangLong;
  }
}

// The value a declaration makes of the old one.
void DeclaredValue(const LangValue& old, uint8_t tag, int16_t length, LangValue& out) {
  out = LangValue();
  out.tag = tag;
  switch (tag) {
    case kLangReal:
      out.real = old.tag == kLangLong || old.tag == kLangTime ? double(old.longValue) : 0.0;
      break;
    case kLangText: {
      out.text = LangTextPayload{0, nullptr};
      if (old.tag == kLangFixedString && old.fixed.string[0] > 0) {
        TbHandle h = NewMemHandle(old.fixed.string[0]);
        if (!h) break;
        std::memcpy(*h, old.fixed.string + 1, old.fixed.string[0]);
        out.text = LangTextPayload{old.fixed.string[0], h};
      }
      break;
    }
    case kLangDate: out.date = LangDatePayload{0, 0, 0}; break;
    case kLangBoolean: out.boolean = 0; break;
    case kLangLong:
    case kLangTime:
      if (old.tag == kLangReal) {
        TbSetRound(kTbToNearest);
        out.longValue = TruncateRealToLong(TbRint(old.real));
      } else {
        out.longValue = 0;
      }
      break;
    case kLangPicture:
    case kLangBlob: out.sized = LangSizedPayload{0, nullptr}; break;
    case kLangPointer:
      if (!MakePointerValue(NilPointerRecord(), out)) out.tag = kLangUndefined;
      break;
    case kLangFixedString: {
      out.fixed.capacity = length;
      unsigned char text[256] = {0};
      if (old.tag == kLangFixedString) {
        CopyPString(old.fixed.string, text, 256);
      } else if (old.tag == kLangText && old.text.handle && old.text.length > 0) {
        int32_t n = old.text.length;
        if (n > TbGetHandleSize(old.text.handle)) n = TbGetHandleSize(old.text.handle);
        if (n > 255) n = 255;
        text[0] = uint8_t(n);
        std::memcpy(text + 1, *old.text.handle, size_t(n));
      }
      if (text[0] > length) text[0] = uint8_t(length);
      std::memcpy(out.fixed.string, text, size_t(text[0]) + 1);
      break;
    }
    default: out.long8 = 0; break;
  }
}

bool NeedsDeclaring(const LangValue& present, uint8_t tag, int16_t length) {
  if (present.tag != tag) return true;
  return tag == kLangFixedString && present.fixed.capacity != length;
}

// The table of a variable block: a local reached through a pointer lives at its call level.
VQ9Variables* TableOfBlock(const ValueReference& block) {
  if (block.scope == kScopeLocal && block.frame != 0) return LocalTableAtLevel(block.frame);
  return GetVariableTable(nullptr, block.scope);
}

void DeclareSlot(LangValue& slot, uint8_t tag, int16_t length) {
  if (!NeedsDeclaring(slot, tag, length)) return;
  LangValue converted;
  DeclaredValue(slot, tag, length, converted);
  DisposeValue(slot);
  slot = converted;
  slot.marker = 1;
}

void CmdDeclare(CommandCall& call) {
  const uint8_t tag = DeclaredTag(call.command);
  int16_t first = 1;
  int16_t length = 0;
  if (call.command == kCmdDeclareString) {
    const LangValue* v = ParamValueAt(call, 1);
    int32_t n = v ? ValueToLong(*v) : 0;
    length = int16_t(n < 1 ? 1 : n > 255 ? 255 : n);
    first = 2;
  }
  for (int16_t n = first; n <= call.paramCount; ++n) {
    if (!call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) continue;
    const ValueReference& block = *ParamReference(call, int16_t(n - 1));
    if (block.kind == kReferenceParameter) {
      if (block.parameter >= 0) {
        if (LangValue* slot = RunningCallSlot(call, block.parameter)) DeclareSlot(*slot, tag, length);
      } else {
        for (int32_t p = -block.parameter; RunningCallSlot(call, p); ++p) DeclareSlot(*RunningCallSlot(call, p), tag, length);
      }
      continue;
    }
    if (block.kind != kReferenceVariable) continue;
    VQ9Variables* table = TableOfBlock(block);
    if (!table) continue;
    unsigned char name[32];
    CutVariableName(block.name, name);
    LangValue present;
    table->GetVariable(name, present);
    if (NeedsDeclaring(present, tag, length)) {
      LangValue converted;
      DeclaredValue(present, tag, length, converted);
      DisposeValue(present);
      table->SetVariable(name, &converted);
    }
    // Typed from now on: assignments convert into the declared kind.
    if (TbHandle entry = table->GetEntry(name))
      reinterpret_cast<VariableEntry*>(*entry)->flags |= kVariableFixedTypeFlag;
  }
}

void CmdClearVariable(CommandCall& call) {
  if (call.paramCount < 1 || !call.params[0]) return;
  if (!ParamIsReference(call, 0)) {
    unsigned char name[256];
    GetParamText(call, 1, name);
    if (name[0] > kLocalNameLimit) name[0] = kLocalNameLimit;
    unsigned char cut[32];
    CutVariableName(name, cut);
    if (VQ9Variables* locals = GetVariableTable(nullptr, kScopeLocal)) {
      int32_t position = 0;
      while (locals->FindVariable(cut, &position)) locals->RemoveVariable(cut);
    }
    return;
  }
  if (ParamReference(call, 0)->kind != kReferenceVariable) return;
  ValueReference* block = FetchVariableParameter(call, 1);
  if (!block) return;
  CommandProcessState& state = CommandState();
  if (block->element != -1 && IsLangArrayType(state.fetchedValue.tag)) {
    // The element of an array with no element kind of its own: the array stays.
    state.fetchedValue = LangValue();
    return;
  }
  state.newValue = LangValue();
  StoreVariableParameter(block);
}

void CmdValueType(CommandCall& call) {
  if (call.paramCount < 1 || !call.params[0]) return;
  if (!ParamIsReference(call, 0)) {
    SetResultLong(call, ParamValue(call, 0)->tag == kLangPicture ? kTypePictureReported : ParamValue(call, 0)->tag);
    return;
  }
  const ValueReference& block = *ParamReference(call, 0);
  if (block.kind == kReferenceField) {
    SetResultLong(call, FieldTypeOfReference(block));
    return;
  }
  if (block.kind == kReferenceParameter) {
    const LangValue* slot = RunningCallSlot(call, block.parameter < 0 ? -block.parameter : block.parameter);
    SetResultLong(call, slot ? (slot->tag == kLangPicture ? kTypePictureReported : slot->tag) : kLangUndefined);
    return;
  }
  LangValue value;
  unsigned char name[32];
  CutVariableName(block.name, name);
  GetNamedVariable(block.scope, name, value, block.frame);
  uint8_t tag = value.tag;
  if (block.element != -1 && tag >= kLangRealArray && tag <= kLangBooleanArray) tag = ElementTypeOf(tag);
  SetResultLong(call, tag == kLangPicture ? kTypePictureReported : tag);
}

// Reads the array variable of parameter n, or the row of a two-dimensional array it names (both
// shallow: they share the variable's handles).
bool ReadArrayParameter(CommandCall& call, int16_t n, VariableRef& ref, LangValue& array) {
  if (n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1)) ||
      ParamReference(call, int16_t(n - 1))->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return false;
  }
  const ValueReference& block = *ParamReference(call, int16_t(n - 1));
  MakeVariableRef(block, ref);
  GetReferencedVariable(ref, array);
  if (IsPlainArray(array.tag)) return true;
  ClearFetchedValue(ref, array);
  array = LangValue();
  RaiseCommandError(kErrorNotAnArray, call);
  return false;
}

void CmdArraySize(CommandCall& call) {
  VariableRef ref;
  LangValue array;
  if (ReadArrayParameter(call, 1, ref, array)) SetResultLong(call, array.array.count);
}

void CmdCountParameters(CommandCall& call) {
  const int16_t n = call.callerCall ? call.callerCall->paramCount : -1;
  SetResultLong(call, n < 0 ? 0 : n);
}

// Whether an array of that tag takes a value of that tag.
bool ArrayTakes(uint8_t arrayTag, uint8_t valueTag, bool forSearch) {
  const bool number = valueTag == kLangReal || valueTag == kLangInteger || valueTag == kLangLong || valueTag == kLangTime;
  const bool text = valueTag == kLangText || valueTag == kLangFixedString || valueTag == kLangShortString;
  switch (arrayTag) {
    case kLangRealArray:
    case kLangIntegerArray:
    case kLangLongArray: return number;
    case kLangDateArray: return valueTag == kLangDate;
    case kLangTextArray:
    case kLangStringArray: return text;
    case kLangPictureArray: return forSearch || valueTag == kLangPicture;
    case kLangPointerArray: return valueTag == kLangPointer;
    case kLangBooleanArray: return valueTag == kLangBoolean;
    case kLangLong8Array: return valueTag == kLangLong8;
    default: return false;
  }
}

void CmdFindOrCountInArray(CommandCall& call) {
  SetResultLong(call, -1);
  VariableRef ref;
  LangValue array;
  if (!ReadArrayParameter(call, 1, ref, array)) return;
  const LangValue* value = ParamValueAt(call, 2);
  if (!value || !ArrayTakes(array.tag, value->tag, true)) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  int32_t start = 1;
  GetOptionalParamLong(call, 3, &start);
  if (call.command == kCmdFindInArray) {
    SetResultLong(call, FindInArray(*value, array, start, nullptr));
    return;
  }
  int32_t count = 0;
  FindInArray(*value, array, start, &count);
  SetResultLong(call, count);
}

void CmdAppendToArray(CommandCall& call) {
  if (call.paramCount < 2 || !ParamIsReference(call, 0) || ParamReference(call, 0)->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  const LangValue* value = ParamValueAt(call, 2);
  if (!value) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, 0), ref);
  ref.element = -1;
  LangValue array;
  GetReferencedVariable(ref, array);
  if (array.tag == kLangUndefined) {
    LangValue probe;
    probe.tag = value->tag;
    int16_t kind = 0;
    switch (value->tag) {
      case kLangReal: kind = kLangRealArray; break;
      case kLangInteger: kind = kLangIntegerArray; break;
      case kLangLong:
      case kLangTime: kind = kLangLongArray; break;
      case kLangDate: kind = kLangDateArray; break;
      case kLangText:
      case kLangShortString:
      case kLangFixedString: kind = kLangTextArray; break;
      case kLangPicture: kind = kLangPictureArray; break;
      case kLangPointer: kind = kLangPointerArray; break;
      case kLangBoolean: kind = kLangBooleanArray; break;
      default: break;
    }
    if (kind == 0 || !DeclareArray(array, kind, 0, false, 0, true)) {
      if (kind == 0) RaiseCommandError(kErrorWrongKind, call);
      return;
    }
  } else if (!ArrayTakes(array.tag, value->tag, false)) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  const int32_t last = array.array.count + 1;
  if (!DeclareArray(array, kLangUndefined, last, false, 0, false)) return;
  LanguageTask* task = CurrentLanguageTask();
  const uint8_t scope = task->elementScope;
  const int32_t element = task->element, second = task->secondElement;
  SetElementContext(ref.scope, last, -1);
  SetArrayElement(array, *value);
  SetElementContext(scope, element, second);
  SetReferencedVariable(ref, array);
}

void CmdCopyArray(CommandCall& call) {
  VariableRef ref;
  LangValue source;
  if (!ReadArrayParameter(call, 1, ref, source)) return;
  if (call.paramCount < 2 || !ParamIsReference(call, 1) || ParamReference(call, 1)->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  VariableRef target;
  MakeVariableRef(*ParamReference(call, 1), target);
  target.element = -1;
  LangValue copy;
  CopyValue(source, copy);
  if (copy.tag == kLangUndefined) {
    ReportError(kMessageArrayFailure, LastMemError ? LastMemError : kTbMemFullErr);
    return;
  }
  LangValue old;
  GetReferencedVariable(target, old);
  const bool same = old.tag == source.tag && old.array.handle == source.array.handle;
  SetReferencedVariable(target, copy);
  if (!same) DisposeValue(old);
}

void CmdSortArrays(CommandCall& call) {
  std::vector<LangValue> arrays;
  int16_t direction = 1;
  for (int16_t n = 1; n <= call.paramCount; ++n) {
    if (n > 1 && IsSignParameter(call, n)) {
      direction = SignOperator(call, n) == kOperatorGreater ? 1 : 0;
      continue;
    }
    VariableRef ref;
    LangValue array;
    if (!ReadArrayParameter(call, n, ref, array)) return;
    arrays.push_back(array);
  }
  if (arrays.empty() || PendingRuntimeError() != 0) return;
  TbHandle stored = NewMemHandle(int32_t(arrays.size()) * kStoredValueSize);
  if (!stored) return;
  for (size_t i = 0; i < arrays.size(); ++i) WriteStoredValue(arrays[i], *stored + i * kStoredValueSize);
  ArraySortKey key{0, direction};
  ArraySortRequest request;
  request.arrayCount = int16_t(arrays.size());
  request.arrays = stored;
  request.keyCount = 1;
  request.keys = &key;
  if (int16_t error = SortArrays(request)) ReportError(kMessageArrayFailure, error);
  DisposeMemHandle(stored);
}

void Prefix(int16_t item, const char* fallback, unsigned char* out) {
  GetIndexedString(out, kPrefixList, item);
  if (out[0] == 0) {
    out[0] = uint8_t(std::strlen(fallback));
    std::memcpy(out + 1, fallback, out[0]);
  }
}

void CmdPointerFromName(CommandCall& call) {
  unsigned char text[256];
  GetParamText(call, 1, text);
  if (text[0] > 31) text[0] = 31;
  int open = 0, close = 0;
  bool digitsOnly = true;
  for (int i = 1; i <= text[0]; ++i) {
    if (text[i] == '{' && open == 0) open = i;
    else if (text[i] == '}' && close == 0) close = i;
    else if (open != 0 && close == 0 && (text[i] < '0' || text[i] > '9')) digitsOnly = false;
  }
  int32_t element = -1;
  unsigned char name[32];
  CopyPString(text, name, 32);
  if (open != 0 && close > open && digitsOnly) {
    unsigned char digits[32];
    CopyPSubString(digits, 32, text, open + 1, close - open - 1);
    element = PStringToLong(digits);
    name[0] = uint8_t(open - 1);
  } else if (open != 0 || close != 0) {
    RaiseCommandError(kErrorMalformedElement, call);
  }
  uint8_t scope = kScopeProcess;
  unsigned char prefix[256];
  Prefix(kInterprocessPrefixItem, "<>", prefix);
  if (name[0] >= 1 && name[1] == kInterprocessMarker) {
    DeletePChars(name, 1, 1);
    scope = kScopeInterprocess;
  } else if (prefix[0] > 0 && name[0] >= prefix[0] && std::memcmp(name + 1, prefix + 1, prefix[0]) == 0) {
    DeletePChars(name, 1, prefix[0]);
    scope = kScopeInterprocess;
  }
  if (call.result) MakePointerValue(VariablePointerRecord(scope, name, element), *call.result);
}

void CmdSelfPointer(CommandCall& call) {
  if (!call.result) return;
  PointerRecord record = NilPointerRecord();
  if (void* self = CurrentLanguageTask()->selfObject) std::memcpy(&record, self, sizeof record);
  MakePointerValue(record, *call.result);
}

void CmdIsNilPointer(CommandCall& call) {
  const LangValue* v = ParamValueAt(call, 1);
  PointerRecord record;
  SetResultBoolean(call, !v || !PointerRecordOf(*v, record));
}

void CmdResolvePointer(CommandCall& call) {
  const LangValue* v = ParamValueAt(call, 1);
  unsigned char name[256] = {0};
  int32_t first = 0, second = 0;
  PointerRecord record;
  if (v && PointerRecordOf(*v, record)) {
    if (record.kind == kPointerKindVariable) {
      unsigned char prefix[256] = {0};
      if (record.scope == kScopeLocal) Prefix(kLocalPrefixItem, "$", prefix);
      if (record.scope == kScopeInterprocess) Prefix(kInterprocessPrefixItem, "<>", prefix);
      CopyPString(prefix, name, 256);
      ConcatPString(name, name, record.name);
      first = record.element;
    } else {
      first = record.field.table;
      second = record.field.pathLength > 0 ? record.field.path[0] : record.field.field;
    }
  }
  SetVariableParamText(call, 2, name);
  SetVariableParamLong(call, 3, first);
  SetVariableParamLong(call, 4, second);
}

bool VariableParameter(const CommandCall& call, int16_t n) {
  return n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1)) &&
         ParamReference(call, int16_t(n - 1))->kind == kReferenceVariable;
}

// A client reaches the variables of a process of the server with request 148 (written) or 149
// (read): the process number, the pair count, per pair the variable there and, when written, the
// value; a read's reply holds one value per pair, each assigned to the pair's variable here.
void ServerProcessVariables(CommandCall& call, int16_t process, bool assign, bool variablesOnly) {
  const bool write = assign || variablesOnly;
  const int16_t message = write ? kMessageAssignProcessVariables : kMessageReadProcessVariables;
  ByteBuffer block;
  InitWriteBuffer(&block, Installed<ServerCallServices>().serverOrderDiffers(), false);
  WriteBufferWord(&block, process);
  WriteBufferWord(&block, 0);
  std::vector<VariableRef> here;
  int16_t pairs = 0;
  for (int16_t n = 2; n + 1 <= call.paramCount; n += 2) {
    if (variablesOnly && (!VariableParameter(call, n) || !VariableParameter(call, int16_t(n + 1)))) break;
    if (!VariableParameter(call, n) || (!write && !VariableParameter(call, int16_t(n + 1)))) {
      DisposeWriteBuffer(&block);
      RaiseCommandError(kErrorVariableExpected, call);
      return;
    }
    VariableRef there;
    MakeVariableRef(*ParamReference(call, n - 1), there);
    VariableRecord record;
    std::memcpy(record.bytes, &there, sizeof record.bytes);
    const LangValue* value = write ? ParamValueAt(call, int16_t(n + 1)) : nullptr;
    if (write && !value) {
      DisposeWriteBuffer(&block);
      RaiseCommandError(kErrorWrongKind, call);
      return;
    }
    WriteBufferVariable(&block, record, value);
    if (!write) {
      VariableRef mine;
      MakeVariableRef(*ParamReference(call, n), mine);
      here.push_back(mine);
    }
    ++pairs;
  }
  if (block.error != 0) {
    DisposeWriteBuffer(&block);
    ReportError(message, block.error);
    return;
  }
  uint8_t* count = static_cast<uint8_t*>(GetWriteBufferData(&block)) + 2;
  std::memcpy(count, &pairs, 2);
  if (block.swap) std::swap(count[0], count[1]);
  TbHandle reply = nullptr;
  const int16_t error =
      Installed<ClientRecordServices>().request(write ? kRequestWriteProcessVariables : kRequestReadProcessVariables,
                                                GetWriteBufferData(&block), GetWriteBufferPosition(&block), &reply);
  DisposeWriteBuffer(&block);
  if (error != 0) {
    if (reply) TbDisposeHandle(reply);
    ReportError(message, error);
    return;
  }
  if (!write && reply) {
    ByteBuffer in;
    InitReadBuffer(&in, Installed<ServerCallServices>().serverOrderDiffers(), reply);
    for (const VariableRef& mine : here) {
      LangValue value;
      if (ReadBufferValue(&in, &value) != 0) break;
      SetReferencedVariableConverting(mine, value, true);
      DisposeValue(value);
    }
  }
  if (reply) TbDisposeHandle(reply);
}

void CmdProcessVariables(CommandCall& call) {
  const LangValue* number = ParamValueAt(call, 1);
  if (!number || call.paramCount < 2) return;
  int32_t process = ValueToLong(*number);
  const bool assign = call.command == kCmdAssignProcessVariables;
  // The pairs of 635 are variables on both sides: the list ends silently at the first pair that is
  // not, and an odd last variable is left out.
  const bool variablesOnly = call.command == kCmdSetProcessVariables;
  if (assign && (call.paramCount - 1) % 2 != 0) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  if (int16_t(process) < 0) {
    // A process of the server: on the server itself that is one of its own processes.
    process = -int16_t(process);
    if (!ProgramIsServer()) return ServerProcessVariables(call, int16_t(process), assign, variablesOnly);
  }
  if (process < 1 || process > ProcessCount() || !ProcessIsAlive(int16_t(process))) return;
  LanguageTask* target = LanguageTaskOfProcess(int16_t(process));
  if (!target || !target->processVariables) return;
  for (int16_t n = 2; n + 1 <= call.paramCount; n += 2) {
    if (variablesOnly && (!VariableParameter(call, n) || !VariableParameter(call, int16_t(n + 1)))) return;
    if (!VariableParameter(call, n)) {
      RaiseCommandError(kErrorVariableExpected, call);
      return;
    }
    VariableRef there;
    MakeVariableRef(*ParamReference(call, n - 1), there);
    if (variablesOnly) {
      VariableRef here;
      MakeVariableRef(*ParamReference(call, n), here);
      LangValue shallow, copy;
      GetReferencedVariable(here, shallow);
      CopyValue(shallow, copy);
      ClearFetchedValue(here, shallow);
      WithProcessVariablesOf(target, [&] { SetReferencedVariableConverting(there, copy, true); });
      DisposeValue(copy);
      continue;
    }
    if (assign) {
      const LangValue* value = ParamValueAt(call, int16_t(n + 1));
      if (!value) {
        RaiseCommandError(kErrorWrongKind, call);
        return;
      }
      WithProcessVariablesOf(target, [&] { SetReferencedVariableConverting(there, *value, true); });
      continue;
    }
    if (!VariableParameter(call, int16_t(n + 1))) {
      RaiseCommandError(kErrorVariableExpected, call);
      return;
    }
    LangValue copy;
    WithProcessVariablesOf(target, [&] {
      LangValue shallow;
      GetReferencedVariable(there, shallow);
      CopyValue(shallow, copy);
      ClearFetchedValue(there, shallow);
    });
    VariableRef here;
    MakeVariableRef(*ParamReference(call, n), here);
    SetReferencedVariableConverting(here, copy, true);
    DisposeValue(copy);
  }
}

}  // namespace

void RegisterVariableCommands() {
  for (int16_t c : {kCmdDeclareLong, kCmdDeclareLongInteger, kCmdDeclareInteger, kCmdDeclareText, kCmdDeclareReal,
                    kCmdDeclarePicture, kCmdDeclareString, kCmdDeclarePointer, kCmdDeclareBoolean, kCmdDeclareTime,
                    kCmdDeclareDate, kCmdDeclareLong8, kCmdDeclareBlob})
    RegisterCommandRoutine(c, CmdDeclare);
  RegisterCommandRoutine(kCmdClearVariable, CmdClearVariable);
  RegisterCommandRoutine(kCmdValueType, CmdValueType);
  RegisterCommandRoutine(kCmdArraySize, CmdArraySize);
  RegisterCommandRoutine(kCmdCountParameters, CmdCountParameters);
  RegisterCommandRoutine(kCmdFindInArray, CmdFindOrCountInArray);
  RegisterCommandRoutine(kCmdCountInArray, CmdFindOrCountInArray);
  RegisterCommandRoutine(kCmdAppendToArray, CmdAppendToArray);
  RegisterCommandRoutine(kCmdCopyArray, CmdCopyArray);
  RegisterCommandRoutine(kCmdSortArrays, CmdSortArrays);
  RegisterCommandRoutine(kCmdPointerFromName, CmdPointerFromName);
  RegisterCommandRoutine(kCmdSelfPointer, CmdSelfPointer);
  RegisterCommandRoutine(kCmdIsNilPointer, CmdIsNilPointer);
  RegisterCommandRoutine(kCmdResolvePointer, CmdResolvePointer);
  RegisterCommandRoutine(kCmdAssignProcessVariables, CmdProcessVariables);
  RegisterCommandRoutine(kCmdReadProcessVariables, CmdProcessVariables);
  RegisterCommandRoutine(kCmdSetProcessVariables, CmdProcessVariables);
}
