// The parse walks the command's syntax graph from node 1: a node that matches moves to its successor
// by its link mode (a repeating node parses again), one that fails moves to its alternative, or on
// when it is optional; the walk ends at -1. A value evaluated for a node that failed its kind test
// is kept for the next value node (one that no node takes is a syntax error), and a reference node
// tried after it reads again from where that evaluation started. The blocks of the first parameters
// lie in the parse's own storage; a command that only reads its texts is lent the text of a variable
// given alone instead of a copy of it.
#include "language/core/CommandCaller.h"

#include <cstring>
#include <new>
#include <vector>

#include "language/core/CommandDispatch.h"
#include "language/core/CommandSyntax.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTask.h"
#include "language/core/NumberResults.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"

namespace {

constexpr int32_t kMaxTriedKinds = 21;
constexpr int16_t kCommandReachingThroughMethod = 70;

// The operator code each operator node expects.
int16_t OperatorCodeFor(uint8_t kind) {
  switch (kind) {
    case 20: return 3;
    case 21: return 5;
    case 22: return 4;
    case 23: return 12;
    case 24: return 11;
    case 25: return 7;
    case 26: return 8;
    case 27: return 9;
    case 28: return 6;
    case 29: return 13;
    default: return -1;  // 30: 4 or 5
  }
}

// Most commands take a few parameters: their slots and blocks are held in the parse itself, and a
// longer list goes on in a vector.
constexpr size_t kInlineSlots = 6;

template <class T>
class SlotList {
 public:
  [[gnu::always_inline]] void push_back(T value) {
    if (fSize < kInlineSlots) {
      fInline[fSize++] = value;
      return;
    }
    PushBeyond(value);
  }
  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }
  T* data() { return fSize <= kInlineSlots ? fInline : fMore.data(); }
  T& operator[](size_t i) { return data()[i]; }

 private:
  [[gnu::noinline]] void PushBeyond(T value) {
    if (fMore.empty()) fMore.assign(fInline, fInline + kInlineSlots);
    fMore.push_back(value);
    ++fSize;
  }

  T fInline[kInlineSlots];
  std::vector<T> fMore;
  size_t fSize = 0;
};

// A block holds a value or a reference.
constexpr size_t kBlockSize = sizeof(LangValue) > sizeof(ValueReference) ? sizeof(LangValue) : sizeof(ValueReference);

// What a slot's block is and whether its value is the parse's to dispose.
enum : uint8_t {
  kSlotNoBlock = 0,     // a code parameter's slots
  kSlotHandle = 1,      // a block in a handle of its own
  kSlotInline = 2,      // a block in the parse's storage
  kSlotOwnsValue = 4,
};

struct ParseState {
  EvalCursor* cursor = nullptr;          // the tokens parsed, or
  CommandArguments* arguments = nullptr;  // the values read already
  int16_t command = 0;
  int16_t savedPosition = 0;
  bool valuePending = false;
  bool separatorSeen = false;
  bool listEnded = false;
  bool listClosed = false;
  bool followedBySeparator = false;
  bool isFirstNode = true;
  uint8_t reachedThroughMethod = 0;
  bool codeSeen = false;
  bool lendsTexts = false;   // the command reads its texts and keeps none
  bool pendingLent = false;  // the pending value is a variable's text, lent
  LangValue pending;
  SlotList<ParamBlock*> slots;
  SlotList<TbHandle> blocks;  // null for a slot of a code parameter or a block held inline
  SlotList<uint8_t> kinds;
  alignas(LangValue) char storage[kInlineSlots][kBlockSize];
  size_t storageUsed = 0;
  uint8_t tried[kMaxTriedKinds] = {0};
  int16_t triedCount = 0;

  ~ParseState() {
    if (!pendingLent) DisposeValue(pending);
  }
};

// The pending value given up (a lent text is only forgotten).
void DropPending(ParseState& s) {
  if (!s.pendingLent) DisposeValue(s.pending);
  s.pending.tag = kLangUndefined;
  s.pendingLent = false;
  s.valuePending = false;
}

// A block of size bytes holding the first `copied` bytes of data.
bool AddBlock(ParseState& s, const void* data, int32_t size, bool owns, int32_t copied) {
  const uint8_t owning = owns ? kSlotOwnsValue : 0;
  if (s.storageUsed < kInlineSlots) {
    char* block = s.storage[s.storageUsed++];
    // A value's stored form, the common block, is copied by a copy of its known size.
    if (copied == kStoredValueSize) std::memcpy(block, data, size_t(kStoredValueSize));
    else std::memcpy(block, data, size_t(copied));
    s.blocks.push_back(nullptr);
    s.slots.push_back(block);
    s.kinds.push_back(uint8_t(kSlotInline | owning));
    return true;
  }
  TbHandle h = NewMemHandle(size);
  if (!h) return false;
  TbHLock(h);
  std::memcpy(*h, data, size_t(copied));
  s.blocks.push_back(h);
  s.slots.push_back(*h);
  s.kinds.push_back(uint8_t(kSlotHandle | owning));
  return true;
}

bool IsVariableKind(uint8_t kind) {
  return kind == kTokenProcessVariable || kind == kTokenLocalVariable;
}

// The next value is one local or process variable alone, followed by a separator or the list's end.
bool LoneVariableFollows(EvalCursor& cursor) {
  int16_t position = cursor.position;
  const uint8_t* t = ReadTokenFast(cursor.tokens, cursor.end, &position);
  if (!IsVariableKind(t[0])) return false;
  const uint8_t next = ReadTokenFast(cursor.tokens, cursor.end, &position)[0];
  return next == kTokenSeparator || next == kTokenClose;
}

// The separator or closing parenthesis after a reference or an operator: consumed and noted.
void ConsumeSeparator(ParseState& s) {
  uint8_t next = PeekToken(*s.cursor)[0];
  s.followedBySeparator = next == kTokenSeparator || next == kTokenClose;
  if (next == kTokenClose) s.listClosed = true;
  if (s.followedBySeparator) NextToken(*s.cursor);
}

// Where the parse's errors point.
TbHandle ErrorLine(const ParseState& s) { return s.cursor ? s.cursor->line : s.arguments->line; }
int16_t ErrorPosition(const ParseState& s) { return s.cursor ? s.cursor->tokenStart : s.arguments->position; }

// The next value read already: each ended at a separator, the last at the closing parenthesis.
bool TakeSuppliedValue(ParseState& s) {
  CommandArguments& a = *s.arguments;
  if (a.supplied >= a.count) return false;
  ++a.supplied;
  bool lent = false;
  a.next(a, s.pending, &lent);
  s.pendingLent = lent;
  if (PendingRuntimeError() != 0) return false;
  s.valuePending = true;
  s.followedBySeparator = true;
  if (a.supplied == a.count) s.listClosed = true;
  return true;
}

bool EvaluatePending(ParseState& s) {
  if (s.valuePending) return true;
  if (s.arguments) return TakeSuppliedValue(s);
  s.savedPosition = s.cursor->position;
  s.cursor->lendText = s.lendsTexts && LoneVariableFollows(*s.cursor);
  s.cursor->lentText = 0;
  EvaluateExpression(s.pending, *s.cursor);
  s.pendingLent = s.cursor->lentText != 0;
  s.cursor->lendText = 0;
  s.cursor->lentText = 0;
  if (PendingRuntimeError() != 0) return false;
  s.valuePending = true;
  s.followedBySeparator = s.cursor->endedBySeparator || s.cursor->endedByClose;
  if (s.cursor->endedByClose) s.listClosed = true;
  return true;
}

// The pending value tested against the kind and converted; true when it fits.
bool FitsValueKind(LangValue& v, uint8_t kind) {
  switch (kind) {
    case kSyntaxNumber:
      if (v.tag == kLangTime) {
        double t = v.longValue;
        v.tag = kLangReal;
        v.real = t;
      }
      return v.tag == kLangReal || v.tag == kLangLong || v.tag == kLangLong8;
    case kSyntaxReal:
      if (v.tag == kLangLong || v.tag == kLangTime) {
        double x = v.longValue;
        v.tag = kLangReal;
        v.real = x;
      } else if (v.tag == kLangLong8) {
        double x = Long8ToReal(&v.long8);
        v.tag = kLangReal;
        v.real = x;
      }
      return v.tag == kLangReal;
    case kSyntaxTextOrString: return v.tag == kLangText || v.tag == kLangFixedString;
    case kSyntaxText:
      if (v.tag == kLangFixedString) {
        unsigned char text[256];
        GetValueText255(v, text);
        SetValueText(text, v);
      }
      return v.tag == kLangText;
    case kSyntaxDate: return v.tag == kLangDate;
    case kSyntaxBoolean: return v.tag == kLangBoolean;
    case kSyntaxTime: return v.tag == kLangTime;
    case kSyntaxPointer: return v.tag == kLangPointer;
    case kSyntaxAnyValue: return true;
    default: return v.tag != kLangUndefined;
  }
}

// The kinds most values are given as, which FitsValueKind takes unconverted.
[[gnu::always_inline]] inline bool FitsAsItIs(const LangValue& v, uint8_t kind) {
  switch (kind) {
    case kSyntaxNumber: return v.tag == kLangLong || v.tag == kLangReal;
    case kSyntaxTextOrString:
    case kSyntaxText: return v.tag == kLangText;
    case kSyntaxAnyValue: return true;
    default: return false;
  }
}

bool ParseValue(uint8_t kind, ParseState& s) {
  if (!EvaluatePending(s)) return false;
  if (!FitsValueKind(s.pending, kind)) return false;
  s.pending.marker = 0;
  // Only a string lies past the stored form (as MoveValue moves values).
  const bool string = s.pending.tag == kLangShortString || s.pending.tag == kLangFixedString;
  bool added = AddBlock(s, &s.pending, int32_t(sizeof(LangValue)), !s.pendingLent,
                        string ? int32_t(sizeof(LangValue)) : kStoredValueSize);
  if (added) {
    s.pending.tag = kLangUndefined;
    s.pendingLent = false;
  }
  s.valuePending = false;
  return added;
}

bool ReferenceFits(const ValueReference& r, uint8_t kind) {
  bool variable = r.kind == kReferenceVariable;
  bool field = r.kind == kReferenceField;
  bool parameter = r.kind == kReferenceParameter;
  switch (kind) {
    case kSyntaxVariable: return variable;
    case kSyntaxFieldOnly: return field && r.field.field != 0;
    case kSyntaxVariableOrField: return variable || (field && r.field.field != 0);
    case kSyntaxFieldOrTable: return field && r.field.table != 0;
    case kSyntaxTable: return field && r.field.table != 0 && r.field.field == 0;
    case kSyntaxParameter: return parameter;
    case kSyntaxAnyField: return field;
    case kSyntaxVariableFieldOrParameter: return variable || parameter || (field && r.field.field != 0);
    case kSyntaxVariableOrParameter: return variable || parameter;
    default: return false;
  }
}

// A computed or plain method parameter followed by an arrow designates what its pointer does.
bool PeekAfterParameterIsArrow(EvalCursor& cursor) {
  int16_t saved = cursor.position;
  const uint8_t* t = NextToken(cursor);
  if (t[0] == kTokenParameter && TokenWord(t, 2) == -1 && PeekToken(cursor)[0] == kTokenOpenIndex) {
    NextToken(cursor);
    int depth = 1;
    while (depth > 0) {
      const uint8_t* u = NextToken(cursor);
      if (u[0] == kTokenEndOfLine || u[0] == kTokenUntokenised) break;
      if (u[0] == kTokenOpenIndex) ++depth;
      if (u[0] == kTokenCloseIndex) --depth;
    }
  }
  bool arrow = PeekToken(cursor)[0] == kTokenArrow;
  cursor.position = saved;
  return arrow;
}

// A method parameter given as a reference: $n, or $ followed by an element index that computes n.
bool ParseParameterReference(ParseState& s, ValueReference& r) {
  EvalCursor& c = *s.cursor;
  const uint8_t* t = PeekToken(c);
  if (t[0] != kTokenParameter) return false;
  if (PeekAfterParameterIsArrow(c)) return false;
  NextToken(c);
  int16_t n = TokenWord(t, 2);
  if (n == -1) {
    if (PeekToken(c)[0] != kTokenOpenIndex) {
      RaiseEvalError(&c, kErrorIndexNotNumber);
      return false;
    }
    NextToken(c);
    LangValue index;
    EvaluateExpression(index, c);
    if (!IsNumberKind(index.tag)) {
      DisposeValue(index);
      RaiseEvalError(&c, kErrorIndexNotNumber);
      return false;
    }
    int32_t computed = ValueToLong(index);
    DisposeValue(index);
    n = int16_t(computed > 0 ? -computed : computed);
  }
  r = ValueReference{};
  r.kind = kReferenceParameter;
  r.parameter = n;
  return true;
}

bool ParseReferenceKind(uint8_t kind, ParseState& s) {
  EvalCursor& c = *s.cursor;
  if (s.valuePending) {
    DropPending(s);
    c.position = s.savedPosition;
    s.listClosed = false;
  }
  int16_t start = c.position;
  ValueReference r;
  bool takesParameter = kind == kSyntaxParameter || kind == kSyntaxVariableFieldOrParameter ||
                        kind == kSyntaxVariableOrParameter;
  bool parameter = takesParameter && ParseParameterReference(s, r);
  if (PendingRuntimeError() != 0) return false;
  if (!parameter) {
    if (kind == kSyntaxParameter) return false;
    LanguageTask* task = CurrentLanguageTask();
    task->reachedThroughMethod = 0;
    int32_t level = 0;
    ParseReference(c, r, &level);
    if (s.command == kCommandReachingThroughMethod) s.reachedThroughMethod = task->reachedThroughMethod;
    if (PendingRuntimeError() != 0) return false;
  }
  if (!ReferenceFits(r, kind)) {
    c.position = start;
    return false;
  }
  r.isReference = 1;
  if (!AddBlock(s, &r, int32_t(sizeof r), false, int32_t(sizeof r))) return false;
  ConsumeSeparator(s);
  return true;
}

bool ParseOperatorKind(uint8_t kind, ParseState& s) {
  EvalCursor& c = *s.cursor;
  if (s.valuePending) {
    DropPending(s);
    c.position = s.savedPosition;
    s.listClosed = false;
  }
  const uint8_t* t = PeekToken(c);
  if (t[0] != kTokenOperator) return false;
  int16_t expected = OperatorCodeFor(kind);
  bool fits = expected == -1 ? (t[2] == 4 || t[2] == 5) : t[2] == expected;
  if (!fits) return false;
  NextToken(c);
  // A sign block: tag 0, the second byte set, the operator code in the third byte.
  LangValue op;
  op.tag = kLangShortString;
  op.marker = kLangMarkerReference;
  op.bytes[0] = t[2];
  if (!AddBlock(s, &op, int32_t(sizeof op), false, int32_t(sizeof op))) return false;
  ConsumeSeparator(s);
  return true;
}

bool ParseCodeKind(ParseState& s) {
  EvalCursor& c = *s.cursor;
  if (s.valuePending) {
    DropPending(s);
    c.position = s.savedPosition;
    s.listClosed = false;
  }
  s.slots.push_back(reinterpret_cast<ParamBlock*>(c.line));
  s.slots.push_back(reinterpret_cast<ParamBlock*>(intptr_t(c.position)));
  s.slots.push_back(nullptr);
  s.codeSeen = true;
  for (int i = 0; i < 3; ++i) {
    s.blocks.push_back(nullptr);
    s.kinds.push_back(kSlotNoBlock);
  }
  s.separatorSeen = true;
  s.listEnded = true;
  s.followedBySeparator = true;
  return true;
}

void ReleaseSlots(ParseState& s) {
  for (size_t i = 0; i < s.slots.size(); ++i) {
    const uint8_t kind = s.kinds[i];
    if (kind == kSlotNoBlock) continue;
    if (kind & kSlotOwnsValue) DisposeValue(*reinterpret_cast<LangValue*>(s.slots[i]));
    if (kind & kSlotHandle) DisposeMemHandle(s.blocks[i]);
  }
}

bool ParseCommandParam(uint8_t kind, uint8_t, ParseState& s) {
  // A value a node refused was read on trial: the closing parenthesis it reached is seen only once a
  // node takes it. A value node takes it as it is; any other node reads again from where it started.
  const bool valueKind = kind >= kSyntaxNumber && kind <= kSyntaxDefinedValue;
  const bool onTrial = s.valuePending && (valueKind || s.cursor);
  if (s.listClosed && kind != kSyntaxEnd && !onTrial) return false;
  if (kind == kSyntaxEnd) {
    if (s.isFirstNode) return false;
    s.separatorSeen = true;
    s.listEnded = true;
    return true;
  }
  if (valueKind) return ParseValue(kind, s);
  if (kind >= kSyntaxVariable && kind <= kSyntaxVariableOrParameter) return ParseReferenceKind(kind, s);
  if (kind >= kSyntaxFirstOperator && kind <= kSyntaxLastOperator) return ParseOperatorKind(kind, s);
  if (kind == kSyntaxCode) return ParseCodeKind(s);
  return false;
}

void RaiseSyntaxError(ParseState& s) {
  ShowRuntimeError(kErrorSyntax, 0, ErrorLine(s), ErrorPosition(s), s.tried, s.triedCount);
}

// The command evaluates its code with a cursor of its own: the caller's cursor is moved past the
// code and the closing parenthesis of the list, so that the code is not run again as the rest of
// the line.
void SkipCode(EvalCursor& cursor) {
  int32_t depth = 0;
  for (;;) {
    const uint8_t kind = PeekToken(cursor)[0];
    if (kind == kTokenEndOfLine) return;
    NextToken(cursor);
    if (kind == kTokenOpen || kind == kTokenOpenIndex || kind == kTokenOpenChar) ++depth;
    if (kind == kTokenClose || kind == kTokenCloseIndex || kind == kTokenCloseChar) {
      if (depth == 0) return;
      --depth;
    }
  }
}

// Values read already, taken by value nodes that each lead to their next one: what the walk below
// does at such a node when its value fits, without its general tests. At the first node of another
// kind, a closed list or a value that does not fit, the walk goes on from that node; a value that
// did not fit is tried again there (the kind test leaves a refused value as it was, and a value
// not read is read there), and the kinds tried are listed there, as a fitting value empties the list.
bool TakeStraightValues(SyntaxEntryHead* entry, ParseState& s, int16_t& node, int32_t& steps) {
  const int16_t count = entry->nodeCount;
  while (node >= 1 && node <= count && PendingRuntimeError() == 0 && !s.listClosed) {
    const SyntaxNode& n = *EntryNode(entry, node);
    // A block in the parse's own storage cannot fail to be made.
    if (n.kind < kSyntaxNumber || n.kind > kSyntaxDefinedValue || n.linkMode != 0 || s.storageUsed >= kInlineSlots)
      return true;
    if (!ParseValue(n.kind, s)) return true;
    ++steps;
    s.isFirstNode = false;
    s.triedCount = 0;
    if (n.separatorCheck && !s.followedBySeparator) {
      ShowRuntimeError(n.next == kNoNode ? kErrorParameterEnd : kErrorBadSeparator, 0, ErrorLine(s), ErrorPosition(s),
                       nullptr, 0);
      return false;
    }
    node = n.next;
  }
  return true;
}

// The walk over the nodes from node, steps taken already; false when the command is not to be called.
bool Walk(SyntaxEntryHead* entry, ParseState& s, int16_t node = 1, int32_t steps = 0) {
  int16_t count = entry->nodeCount;
  if (s.arguments && !TakeStraightValues(entry, s, node, steps)) return false;
  while (node >= 1 && node <= count && PendingRuntimeError() == 0) {
    // A graph whose links go round without parsing anything cannot hold the parse forever.
    if (++steps > 64 * int32_t(count) + 64) {
      RaiseSyntaxError(s);
      return false;
    }
    SyntaxNode n = *EntryNode(entry, node);
    if (s.triedCount < kMaxTriedKinds) s.tried[s.triedCount++] = n.kind;
    bool matched = ParseCommandParam(n.kind, n.separatorCheck, s);
    s.isFirstNode = false;
    if (PendingRuntimeError() != 0) return false;
    int16_t successor;
    if (matched) {
      successor = (n.linkMode == 2 || n.linkMode == 3) ? n.otherNext
                  : (n.linkMode == 1 && n.next == kNoNode) ? node
                                                            : n.next;
      s.triedCount = 0;
      if (n.separatorCheck && n.kind != kSyntaxEnd && n.kind != kSyntaxCode && !s.followedBySeparator) {
        ShowRuntimeError(successor == kNoNode ? kErrorParameterEnd : kErrorBadSeparator, 0, ErrorLine(s),
                         ErrorPosition(s), nullptr, 0);
        return false;
      }
    } else if (n.alternative != kNoNode) {
      node = n.alternative;
      continue;
    } else if (n.optional) {
      successor = n.linkMode == 3 ? int16_t(node + 1) : n.linkMode == 2 ? n.otherNext : n.next;
      if (successor == kNoNode) {
        // A value read that no node took is a parameter of the wrong kind, never left out.
        if (!s.listClosed || s.valuePending) {
          RaiseSyntaxError(s);
          return false;
        }
        return true;
      }
    } else if (n.linkMode == 3) {
      successor = int16_t(node + 1);
    } else if (n.linkMode == 1) {
      successor = n.otherNext;
    } else if (n.linkMode == 2) {
      successor = n.next;
    } else {
      RaiseSyntaxError(s);
      return false;
    }
    node = successor;
  }
  if (PendingRuntimeError() == 0 && s.valuePending) RaiseSyntaxError(s);
  return PendingRuntimeError() == 0;
}

// The parsed command run with its blocks, which are disposed after.
void RunParsedCommand(ParseState& s, bool call, LangValue* result, MethodCall* caller) {
  if (call && PendingRuntimeError() == 0) {
    LanguageTask* task = CurrentLanguageTask();
    CurrentCommandNumber = s.command;
    CurrentCommandResult = result;
    task->currentCall = caller;
    task->reachedThroughMethod = s.reachedThroughMethod;
    DispatchCommand(s.slots.empty() ? nullptr : s.slots.data(), int16_t(s.slots.size()));
  }
  if (s.codeSeen) SkipCode(*s.cursor);
  ReleaseSlots(s);
  CurrentLanguageTask()->currentCall = caller;
}

SyntaxEntryHead* EntryOf(int16_t command) { return FindSyntaxEntry(command < 0 ? int16_t(-command) : command); }

// The walk's steps from node once the list is closed and no value is pending, where only an end
// node matches: true when they end the walk without an error, which depends on the graph alone.
bool ClosedListMayEndAt(SyntaxEntryHead* entry, int16_t node, int32_t steps) {
  const int16_t count = entry->nodeCount;
  while (node >= 1 && node <= count) {
    if (++steps > 64 * int32_t(count) + 64) return false;
    const SyntaxNode& n = *EntryNode(entry, node);
    int16_t successor;
    if (n.kind == kSyntaxEnd) {
      successor = (n.linkMode == 2 || n.linkMode == 3) ? n.otherNext
                  : (n.linkMode == 1 && n.next == kNoNode) ? node
                                                            : n.next;
    } else if (n.alternative != kNoNode) {
      node = n.alternative;
      continue;
    } else if (n.optional) {
      successor = n.linkMode == 3 ? int16_t(node + 1) : n.linkMode == 2 ? n.otherNext : n.next;
      if (successor == kNoNode) return true;
    } else if (n.linkMode == 3) {
      successor = int16_t(node + 1);
    } else if (n.linkMode == 1) {
      successor = n.otherNext;
    } else if (n.linkMode == 2) {
      successor = n.next;
    } else {
      return false;
    }
    node = successor;
  }
  return true;
}

// The count values fit a chain of value nodes from node 1 that each lead to their next one, after
// which the closed list ends the walk: the walk then only takes each value by its node's kind.
bool SyntaxIsStraight(SyntaxEntryHead* entry, int16_t count) {
  if (count < 1 || size_t(count) > kInlineSlots) return false;
  int16_t node = 1;
  for (int16_t i = 0; i < count; ++i) {
    if (node < 1 || node > entry->nodeCount) return false;
    const SyntaxNode& n = *EntryNode(entry, node);
    if (n.kind < kSyntaxNumber || n.kind > kSyntaxDefinedValue || n.linkMode != 0) return false;
    node = n.next;
  }
  return ClosedListMayEndAt(entry, node, count);
}

bool TakesStraightSyntax(SyntaxEntryHead* entry, CommandArguments& arguments) {
  StraightSyntaxNote* note = arguments.note;
  if (!note) return false;
  if (note->entry != entry) {
    note->entry = entry;
    note->syntax = *CommandSyntaxResource();
    note->straight = SyntaxIsStraight(entry, arguments.count);
  }
  return note->straight;
}

// The entry the caller found before, while the syntax resource it lies in is the one in use (read
// once, locked, never changed in place); null when it has none.
SyntaxEntryHead* NotedEntry(const CommandArguments& arguments) {
  const StraightSyntaxNote* note = arguments.note;
  if (!note || !note->entry) return nullptr;
  // The resource is read once and kept: the kept handle is looked at without the call.
  TbHandle syntax = CurrentLanguageCoreState().started.commandSyntax;
  if (!syntax) syntax = CommandSyntaxResource();
  return syntax && *syntax == note->syntax ? note->entry : nullptr;
}

// The values of a straight syntax, each read and taken by its node's kind in place, with none of
// the walk's general tests; the command called with them. At a value that does not fit its node,
// the walk takes over there with the values taken so far in its blocks and the refused one
// pending, where the walk itself would stand.
void CallWithStraightValues(SyntaxEntryHead* entry, LangValue* result, MethodCall* caller, int16_t command,
                            CommandArguments& a) {
  alignas(LangValue) char storage[kInlineSlots][sizeof(LangValue)];
  LangValue* values = reinterpret_cast<LangValue*>(storage);
  bool lent[kInlineSlots];
  ParamBlock* slots[kInlineSlots];
  const int16_t count = a.count;
  int16_t node = 1;
  for (int16_t i = 0; i < count; ++i) {
    const SyntaxNode& n = *EntryNode(entry, node);
    LangValue& v = *new (&values[i]) LangValue;
    lent[i] = false;
    ++a.supplied;
    a.next(a, v, &lent[i]);
    if (PendingRuntimeError() != 0) {
      for (int16_t j = 0; j <= i; ++j)
        if (!lent[j]) DisposeValue(values[j]);
      CurrentLanguageTask()->currentCall = caller;
      return;
    }
    if (!FitsAsItIs(v, n.kind) && !FitsValueKind(v, n.kind)) {
      ParseState s;
      s.arguments = &a;
      s.command = command;
      for (int16_t j = 0; j < i; ++j) {
        const bool string = values[j].tag == kLangShortString || values[j].tag == kLangFixedString;
        AddBlock(s, &values[j], int32_t(sizeof(LangValue)), !lent[j], string ? int32_t(sizeof(LangValue)) : kStoredValueSize);
      }
      std::memcpy(static_cast<void*>(&s.pending), &v, sizeof v);
      s.pendingLent = lent[i];
      s.valuePending = true;
      s.followedBySeparator = true;
      s.listClosed = a.supplied == a.count;
      s.isFirstNode = i == 0;
      const bool call = Walk(entry, s, node, i);
      RunParsedCommand(s, call, result, caller);
      return;
    }
    v.marker = 0;
    slots[i] = &storage[i][0];
    node = n.next;
  }
  LanguageTask* task = CurrentLanguageTask();
  if (PendingRuntimeError() == 0) {
    CurrentCommandNumber = command;
    CurrentCommandResult = result;
    task->currentCall = caller;
    task->reachedThroughMethod = 0;
    DispatchCommand(slots, count);
  }
  for (int16_t j = 0; j < count; ++j)
    if (!lent[j]) DisposeValue(values[j]);
  CurrentLanguageTask()->currentCall = caller;
}

}  // namespace

void CallCommand(LangValue* result, MethodCall* caller, EvalCursor* cursor) {
  const int16_t command = CurrentCommandNumber;
  SyntaxEntryHead* entry = EntryOf(command);
  if (!entry) {  // a command whose syntax cannot be read cannot run: it never passes for done
    ShowRuntimeError(kErrorNotAvailable, 0, cursor->line, cursor->tokenStart, nullptr, 0);
    return;
  }
  ParseState s;
  s.cursor = cursor;
  s.command = command;
  s.lendsTexts = CommandReadsTextsOnly(command < 0 ? int16_t(-command) : command);
  ++entry->useCounter;
  bool call = true;
  if (entry->nodeCount > 0) {
    if (PeekToken(*cursor)[0] == kTokenOpen) {
      NextToken(*cursor);
      call = Walk(entry, s);
    } else if (EntryNode(entry, 1)->kind != kSyntaxEnd) {
      ShowRuntimeError(kErrorNoParenthesis, 0, cursor->line, cursor->tokenStart, nullptr, 0);
      call = false;
    }
  }
  RunParsedCommand(s, call, result, caller);
  --entry->useCounter;
}

void CallCommandWithArguments(LangValue* result, MethodCall* caller, int16_t command, CommandArguments& arguments) {
  SyntaxEntryHead* entry = NotedEntry(arguments);
  if (!entry) entry = EntryOf(command);
  if (!entry) {
    ShowRuntimeError(kErrorNotAvailable, 0, arguments.line, arguments.position, nullptr, 0);
    return;
  }
  ++entry->useCounter;
  if (PendingRuntimeError() == 0 && TakesStraightSyntax(entry, arguments)) {
    CallWithStraightValues(entry, result, caller, command, arguments);
  } else {
    ParseState s;
    s.arguments = &arguments;
    s.command = command;
    const bool call = entry->nodeCount <= 0 || Walk(entry, s);
    RunParsedCommand(s, call, result, caller);
  }
  --entry->useCounter;
}

bool CommandTakesValuesOnly(int16_t command) {
  SyntaxEntryHead* entry = EntryOf(command);
  if (!entry || entry->nodeCount <= 0) return false;
  for (int16_t node = 1; node <= entry->nodeCount; ++node) {
    const uint8_t kind = EntryNode(entry, node)->kind;
    if (kind != kSyntaxEnd && (kind < kSyntaxNumber || kind > kSyntaxDefinedValue)) return false;
  }
  return true;
}

bool FitValueToSyntaxKind(LangValue& value, uint8_t kind) { return FitsValueKind(value, kind); }
