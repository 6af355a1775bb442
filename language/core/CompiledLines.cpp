// The reads, the arithmetic and the stores here follow the fast forms of DecodedEvaluator step by
// step (PlainNumber, CombinePlainPair, RunPlainAssignment, EvaluatePlainCondition): what differs
// is only that a variable's entry is found once per batch instead of once per read.
#include "language/core/CompiledLines.h"

#include <cstring>

#include "language/core/BinaryOperators.h"
#include "language/core/DecodedEvaluator.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/References.h"
#include "language/core/Statements.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// The value of a line that is two plain operands around an operator, or one alone.
bool PlainValue(const DecodedLine& decoded, const DecodedItem** first) {
  const int32_t count = int32_t(decoded.items.size()) - decoded.valueStart;
  const DecodedItem* value = decoded.items.data() + decoded.valueStart;
  const bool one = count == 1 && IsPlainOperand(value[0]);
  const bool pair = count == 3 && IsPlainOperand(value[0]) && value[1].kind == DecodedItemKind::kOperator &&
                    IsPlainOperand(value[2]);
  *first = value;
  return one || pair;
}

// The value of a line that is a parenthesised pair of plain operands, an operator and a plain operand.
bool GroupedPairValue(const DecodedLine& decoded, const DecodedItem** first) {
  const int32_t count = int32_t(decoded.items.size()) - decoded.valueStart;
  const DecodedItem* value = decoded.items.data() + decoded.valueStart;
  *first = value;
  return count == 6 && value[0].kind == DecodedItemKind::kGroup && value[0].span == 3 && IsPlainOperand(value[1]) &&
         value[2].kind == DecodedItemKind::kOperator && IsPlainOperand(value[3]) &&
         value[4].kind == DecodedItemKind::kOperator && IsPlainOperand(value[5]);
}

}  // namespace

int16_t CompiledLines::SlotOf(uint8_t scope, const unsigned char* name) {
  for (size_t i = 0; i < fSlots.size(); ++i) {
    const Slot& s = fSlots[i];
    // The lengths first: the bytes after the shorter name are not its own.
    if (s.scope == scope && s.name[0] == name[0] && std::memcmp(s.name + 1, name + 1, name[0]) == 0)
      return int16_t(i);
  }
  Slot& s = fSlots.emplace_back();
  s.scope = scope;
  NoteCounterScope(scope);
  s.name = name;
  return int16_t(fSlots.size() - 1);
}

bool CompiledLines::Operand(const DecodedItem& item, CompiledOperand& operand) {
  switch (item.kind) {
    case DecodedItemKind::kVariable:
      if (item.token[2] == 0 || fSlots.size() >= size_t(INT16_MAX)) return false;
      operand.kind = CompiledOperand::kSlot;
      operand.index = SlotOf(item.code, item.token + 2);
      return true;
    case DecodedItemKind::kConstant:
      operand.kind = CompiledOperand::kConstant;
      return ReadConstantNumber(item, operand);
    case DecodedItemKind::kParameter:
      operand.kind = CompiledOperand::kParameter;
      operand.index = item.number;
      return true;
    default: return false;
  }
}

void CompiledLines::Make(int16_t l, uint8_t kind, TbHandle line, DecodedLine* decoded) {
  CompiledLine& c = At(l);
  c.kind = CompiledKind::kGeneral;
  c.line = line;
  MakeForm(c, kind, decoded);
  if (c.kind == CompiledKind::kGeneral && kind != kTokenIf && kind != kTokenWhile && decoded && CallsCommand(*decoded)) {
    c = CompiledLine{};
    c.kind = CompiledKind::kCommand;
    c.line = line;
  }
  c.local = c.kind != CompiledKind::kGeneral && NamesLocal(c, decoded);
  if (c.local) fNamesLocals = true;
}

// The decoded statement's items call a command.
bool CompiledLines::CallsCommand(const DecodedLine& decoded) {
  for (const DecodedItem& item : decoded.items)
    if (item.kind == DecodedItemKind::kCommand) return true;
  return false;
}

// A slot of a local, or a call's target or argument that is one.
bool CompiledLines::NamesLocal(const CompiledLine& c, const DecodedLine* decoded) const {
  auto local = [&](const CompiledOperand& o) {
    return o.kind == CompiledOperand::kSlot && fSlots[size_t(o.index)].scope == kScopeLocal;
  };
  switch (c.kind) {
    case CompiledKind::kAssign:
    case CompiledKind::kElement:
      if (fSlots[size_t(c.target)].scope == kScopeLocal) return true;
      break;
    case CompiledKind::kCall:
      // The second call of a parameter's pair reads its arguments by the decoded form's items.
      if (decoded->shape == DecodedShape::kAssignVariable && decoded->scope == kScopeLocal) return true;
      for (const DecodedItem& item : decoded->items)
        if (item.kind == DecodedItemKind::kVariable && item.code == kScopeLocal) return true;
      return false;
    default: break;
  }
  return local(c.a) || (c.pair && local(c.b)) || (c.kind == CompiledKind::kElement && local(c.index)) ||
         (c.group != 0 && (local(fGroups[c.group - 1u].a) || local(fGroups[c.group - 1u].b)));
}


void CompiledLines::MakeForm(CompiledLine& c, uint8_t kind, DecodedLine* decoded) {
  switch (kind) {
    case kTokenEndOfLine:
    case kTokenEndIf:
    case kTokenEndCase:
    case kTokenComment: c.kind = CompiledKind::kNext; return;
    case kTokenElse: c.kind = CompiledKind::kElse; return;
    case kTokenEndWhile: c.kind = CompiledKind::kEndWhile; return;
    case kTokenEndFor: c.kind = CompiledKind::kEndFor; return;
    case kTokenCaseOf:
    case kTokenCaseBranch:
    case kTokenRepeat:
    case kTokenUntil:
    case kTokenFor: return;
    default: break;
  }
  if (decoded && MakeCall(c, *decoded)) return;
  const DecodedItem* value = nullptr;
  if (!decoded) return;
  if (PlainValue(*decoded, &value)) {
    c.pair = decoded->items.size() - size_t(decoded->valueStart) == 3;
    if (!Operand(value[0], c.a) || (c.pair && !Operand(value[2], c.b))) return;
    if (c.pair) c.op = value[1].code;
  } else if (kind != kTokenIf && kind != kTokenWhile && decoded->shape == DecodedShape::kAssignElement &&
             GroupedPairValue(*decoded, &value)) {
    // Only an element's line takes a grouped value: the other kinds' values stay plain.
    CompiledGroup group;
    if (fGroups.size() >= kMostCompiledGroups || !Operand(value[1], group.a) || !Operand(value[3], group.b) ||
        !Operand(value[5], c.b))
      return;
    group.op = value[2].code;
    fGroups.push_back(group);
    c.group = uint8_t(fGroups.size());
    c.pair = true;
    c.op = value[4].code;
  } else {
    return;
  }
  if (kind == kTokenIf || kind == kTokenWhile) {
    if (decoded->shape == DecodedShape::kExpression) c.kind = kind == kTokenIf ? CompiledKind::kIf : CompiledKind::kWhile;
  } else if (decoded->shape == DecodedShape::kAssignVariable && decoded->name[0] != 0) {
    c.kind = CompiledKind::kAssign;
    c.target = SlotOf(decoded->scope, decoded->name);
  } else if (decoded->shape == DecodedShape::kAssignParameter) {
    c.kind = CompiledKind::kParameter;
    c.target = decoded->number;
  } else if (decoded->shape == DecodedShape::kAssignElement && decoded->plainElement && decoded->name[0] != 0 &&
             Operand(decoded->index, c.index)) {
    c.kind = CompiledKind::kElement;
    c.target = SlotOf(decoded->scope, decoded->name);
  }
}

// The pair in parentheses combined first, as the decoded form combines a group of two numbers, then
// the operator applied to it and the last operand, as the walk applies it to the group's value. The
// operands are read in their order on the line.
bool CompiledLines::GroupedValue(const CompiledLine& c, LanguageTask* task, MethodCall* call, CompiledNumber& value,
                                 uint8_t* flag) {
  CompiledNumber x, y, pair, z;
  const CompiledGroup& group = fGroups[c.group - 1u];
  if (!Read(group.a, task, call, x, flag) || !Read(group.b, task, call, y, flag) || !Combine(group.op, x, y, pair))
    return false;
  if (!IsLongOrReal(pair.tag) || !Read(c.b, task, call, z, flag)) return false;
  return Combine(c.op, pair, z, value);
}

bool CompiledLines::MakeCall(CompiledLine& c, DecodedLine& decoded) {
  DecodedItem* method = CallOfNumbersItem(decoded);
  const bool ofParameter = !method && (method = ParameterOfCallsItem(decoded)) != nullptr;
  if (!method || size_t(method->number) > kMostCompiledArguments) return false;
  auto call = std::make_unique<CompiledCall>();
  call->decoded = &decoded;
  call->method = method;
  call->ofParameter = ofParameter;
  bool slots = false;
  if (!MakeArguments(method, call->arguments, &slots)) return false;
  if (ofParameter) {
    DecodedItem* second = SecondCallOfNumbersItem(decoded, method);
    call->secondRead = second && size_t(second->number) <= kMostCompiledArguments &&
                       MakeArguments(second, call->second, &call->secondSlots);
  }
  if (fCalls.size() >= size_t(INT16_MAX)) return false;
  c.target = int16_t(fCalls.size());
  fCalls.push_back(std::move(call));
  c.kind = CompiledKind::kCall;
  return true;
}

bool CompiledLines::MakeArguments(DecodedItem* method, std::vector<CompiledLine>& arguments, bool* slots) {
  const DecodedItem* argument = method + 1;
  for (int16_t i = 0; i < method->number; ++i) {
    CompiledLine& a = arguments.emplace_back();
    a.kind = CompiledKind::kNext;
    a.pair = argument->span == 3;
    if (!Operand(argument[1], a.a) || (a.pair && !Operand(argument[3], a.b))) return false;
    if (a.pair) a.op = argument[2].code;
    if (a.a.kind == CompiledOperand::kSlot || (a.pair && a.b.kind == CompiledOperand::kSlot)) *slots = true;
    argument += 1 + argument->span;
  }
  return true;
}

VariableEntry* CompiledLines::Find(Slot& s, LanguageTask* task) {
  VQ9Variables* table = ProcessScopeTable(task, s.scope);
  TbHandle entry = table ? BoundEntry(table, s.name, s.binding) : nullptr;
  s.entry = entry ? reinterpret_cast<VariableEntry*>(*entry) : nullptr;
  s.batch = fBatch;
  return s.entry;
}

namespace {

int32_t StoredTextLength(const LangTextPayload& text) {
  if (!text.handle || text.length <= 0) return 0;
  const int32_t size = TbGetHandleSize(text.handle);
  return text.length < size ? text.length : size;
}

}  // namespace

// text := a + b over a text variable of no fixed type, both operands text variables: the joined
// text written into the target's own handle, grown or shrunk in place (the block keeps its
// capacity, so a text of the same length allocates nothing), instead of a new text replacing the
// old one. What the variable holds afterwards is what the general road leaves (the length cut as
// the text operator cuts it, no marker, the stamp counted, the fixed-type flag cleared). Resizing a
// handle moves no other block, so the batch's entries stay where they are.
bool CompiledLines::JoinTexts(const CompiledLine& c, VariableEntry* target, LanguageTask* task, MethodCall* call) {
  if (target->flags & kVariableFixedTypeFlag) return false;
  VariableEntry* a = Entry(c.a.index, task);
  VariableEntry* b = Entry(c.b.index, task);
  if (!a || !b || a->tag != kLangText || b->tag != kLangText) return false;
  LangTextPayload ta, tb, tt;
  std::memcpy(&ta, a->payload, sizeof ta);
  std::memcpy(&tb, b->payload, sizeof tb);
  std::memcpy(&tt, target->payload, sizeof tt);
  TbHandle h = tt.handle;
  // A handle held by two variables is left to the general road.
  if (h && ((h == ta.handle && a != target) || (h == tb.handle && b != target))) return false;
  int32_t la = StoredTextLength(ta), lb = StoredTextLength(tb);
  if (la > kMaxTextResult) la = kMaxTextResult;
  if (la + lb > kMaxTextResult) lb = kMaxTextResult - la;
  const int32_t n = la + lb;
  if (n == 0) {
    if (h) DisposeMemHandle(h);
    h = nullptr;
  } else if (!h) {
    h = NewMemHandleQuiet(n);
    if (!h) return false;
  } else if (SetMemHandleSizeQuiet(h, n) != 0) {
    return false;
  }
  if (n > 0) {
    // The target's own bytes move first when it is the right operand; the left one's are in place.
    if (b == target) std::memmove(*h + la, *h, size_t(lb));
    else if (lb > 0) std::memcpy(*h + la, *tb.handle, size_t(lb));
    if (a != target && la > 0) std::memcpy(*h, *ta.handle, size_t(la));
  }
  call->currentLine = c.line;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  task->fixedTypeFlag = 0;
  tt.length = int16_t(n);
  tt.handle = h;
  std::memcpy(target->payload, &tt, sizeof tt);
  target->marker = kLangMarkerNone;
  ++target->stamp;
  return true;
}

// What RunPlainParameter leaves: the target's parse (no element, the registers reset, no
// reference asked), the value moved into the slot in its stored form (the bytes after the number
// cleared, as a new value has them) with the slot's own marker kept.
bool CompiledLines::AssignParameterSlot(const CompiledLine& c, LanguageTask* task, MethodCall* call) {
  LangValue* slot = CallParameterSlot(call, c.target);
  if (!slot || (slot->tag != kLangUndefined && !IsLongOrReal(slot->tag))) return false;
  CompiledNumber value;
  uint8_t flag = task->fixedTypeFlag;
  if (!Value(c, task, call, value, &flag) || !IsLongOrReal(value.tag)) return false;
  return StoreParameter(c, task, call, slot, value, flag);
}

bool CompiledLines::AssignMadeResult(const CompiledLine& c, LanguageTask* task, MethodCall* call,
                                     const CompiledNumber& value, uint8_t flag) {
  LangValue* slot = CallParameterSlot(call, 0);
  if (!slot || (slot->tag != kLangUndefined && !IsLongOrReal(slot->tag))) return false;
  return StoreParameter(c, task, call, slot, value, flag);
}

bool CompiledLines::StoreParameter(const CompiledLine& c, LanguageTask* task, MethodCall* call, LangValue* slot,
                                   const CompiledNumber& value, uint8_t flag) {
  const uint8_t marker = slot->marker;
  if (marker != 0 && slot->tag != value.tag) return false;
  NoteParameterAssigned(c, task, call, flag);
  slot->tag = value.tag;
  std::memset(slot->bytes, 0, size_t(kStoredValueSize - 2));
  if (value.tag == kLangLong) slot->longValue = value.longValue;
  else slot->real = value.real;
  slot->marker = marker;
  return true;
}

// What RunPlainElement leaves: the target's parse (the reference registers reset, its scope and
// element noted), the value, the element context, the element written into the array's block and
// the array stored back over itself (no marker, the stamp counted).
bool CompiledLines::AssignElement(const CompiledLine& c, LanguageTask* task, MethodCall* call) {
  VariableEntry* e = Entry(c.target, task);
  if (!e || (e->tag != kLangRealArray && e->tag != kLangLongArray)) return false;
  uint8_t flag = task->fixedTypeFlag;
  CompiledNumber number;
  if (!Read(c.index, task, call, number, &flag)) return false;
  // A number read here is a long integer or a real: the index as ValueToLong makes it of either.
  const int32_t element = number.tag == kLangLong ? number.longValue : TruncateRealToLong(number.real);
  LangArrayPayload array;
  std::memcpy(&array, e->payload, sizeof array);
  const int32_t size = e->tag == kLangRealArray ? 8 : 4;
  // The element must lie whole in the block, as ArrayElementAddress bounds it.
  if (element < 0 || !array.handle || element > array.count ||
      (int64_t(element) + 1) * size > TbGetHandleSize(array.handle))
    return false;
  char* at = *array.handle + int64_t(element) * size;
  CompiledNumber value;
  if (c.group != 0) {
    if (!GroupedValue(c, task, call, value, &flag)) return false;
  } else if (!Value(c, task, call, value, &flag)) {
    return false;
  }
  if (!IsLongOrReal(value.tag)) return false;
  ResetReferenceRegisters(task);
  task->refScope = fSlots[size_t(c.target)].scope;
  task->refElement = element;
  task->refSecondElement = -1;
  task->referenceModeRequest = 0;
  call->currentLine = c.line;
  task->fixedTypeFlag = (e->flags & kVariableFixedTypeFlag) ? 1 : 0;
  task->elementScope = fSlots[size_t(c.target)].scope;
  task->element = element;
  task->secondElement = -1;
  if (e->tag == kLangRealArray) {
    const double real = value.tag == kLangReal ? value.real : double(value.longValue);
    std::memcpy(at, &real, sizeof real);
  } else {
    // A real is truncated into a long element, as the element's store truncates it.
    const int32_t whole = value.tag == kLangLong ? value.longValue : TruncateRealToLong(value.real);
    std::memcpy(at, &whole, sizeof whole);
  }
  e->marker = kLangMarkerNone;
  ++e->stamp;
  return true;
}
